#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/MessageManager.h"
#include "engine/sound/SoundFileReader.h"
#include "engine/sound/SoundSystem.h"

namespace SoundTest {

using namespace VarnelEngine;

// The byte at offset i of every generated sound: never constant over a frame, so a gap, a
// repeat or a seam in the wrong place shows up in a byte comparison.
inline std::uint8_t PatternByte(std::uint64_t i) {
    return std::uint8_t((i * 7 + i / 251) & 0xFF);
}

// PCM from memory, standing in for a decoded file.
class PatternReader : public SoundFileReader {
public:
    PatternReader(const std::string& name, std::uint32_t size, int channels, int bits, int rate)
        : SoundFileReader(nullptr, name, nullptr) {
        dataSize = size;
        this->channels = channels;
        bitsPerSample = bits;
        sampleRate = rate;
    }
    void Rewind() override {
        position = 0;
        ++rewinds;
    }
    void Read(void* destination, std::uint32_t count, std::uint32_t& bytesRead,
              bool& atEnd) override {
        bytesRead = std::min(count, dataSize - position);
        auto* out = static_cast<std::uint8_t*>(destination);
        for (std::uint32_t i = 0; i < bytesRead; ++i) {
            out[i] = PatternByte(position + i);
        }
        position += bytesRead;
        delivered += bytesRead;
        atEnd = count == 0 || position >= dataSize;
    }

    std::uint32_t position = 0;
    std::uint64_t delivered = 0;
    int rewinds = 0;
};

// Files of the form "name.pcm" are served from memory with the registered format; every
// reader made is kept for inspection.
struct PatternFiles {
    struct Format {
        std::uint32_t size;
        int channels, bits, rate;
    };
    std::map<std::string, Format> formats;
    std::vector<PatternReader*> opened;

    void Add(const std::string& name, std::uint32_t size, int channels = 2, int bits = 16,
             int rate = 44100) {
        formats[name] = {size, channels, bits, rate};
    }
    void Install(SoundSystem& system) {
        system.SetReaderFactory([this](const std::string& name) {
            std::unique_ptr<SoundFileReader> reader;
            auto it = formats.find(name);
            if (it != formats.end()) {
                auto made = std::make_unique<PatternReader>(
                    name, it->second.size, it->second.channels, it->second.bits, it->second.rate);
                opened.push_back(made.get());
                reader = std::move(made);
            }
            return reader;
        });
    }
};

// Whether a logged line of this frame carries the text.
inline bool HasMessage(const MessageManager& log, const std::string& text) {
    for (const auto& record : log.GetFrameMessages()) {
        if (record.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace SoundTest
