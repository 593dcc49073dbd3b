#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/MessageManager.h"
#include "engine/sound/SoundFileReader.h"
#include "engine/sound/SoundSystem.h"

namespace SoundTest {

using namespace VarnelEngine;

// OpenAL reads its driver list once per process: the null driver must be chosen before the
// first test opens a device.
inline const bool nullDriverChosen = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// The byte at offset i of every generated sound: never constant over a frame, so a gap, a
// repeat or a seam in the wrong place shows up in a byte comparison.
inline std::uint8_t PatternByte(std::uint64_t i) {
    return std::uint8_t((i * 7 + i / 251) & 0xFF);
}

// Byte i of a smooth stereo 16-bit tone with a period of 409 frames: a filter in the mixer
// barely touches it, while a gap or a jump in the stream is plain.
inline std::int16_t SineSample(std::uint64_t sampleIndex) {
    double phase = 2.0 * 3.14159265358979 * double((sampleIndex / 2) % 409) / 409.0;
    return std::int16_t(
        std::lround(12000.0 * (sampleIndex % 2 ? std::cos(phase) : std::sin(phase))));
}
inline std::uint8_t SineByte(std::uint64_t i) {
    auto value = std::uint16_t(SineSample(i / 2));
    return std::uint8_t(i % 2 ? value >> 8 : value & 0xFF);
}

// PCM from memory, standing in for a decoded file.
class PatternReader : public SoundFileReader {
public:
    PatternReader(const std::string& name, std::uint32_t size, int channels, int bits, int rate,
                  bool sine = false)
        : SoundFileReader(nullptr, name, nullptr), sine(sine) {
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
            out[i] = sine ? SineByte(position + i) : PatternByte(position + i);
        }
        position += bytesRead;
        delivered += bytesRead;
        atEnd = count == 0 || position >= dataSize;
    }

    bool sine;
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
        bool sine;
    };
    std::map<std::string, Format> formats;
    std::vector<PatternReader*> opened;

    void Add(const std::string& name, std::uint32_t size, int channels = 2, int bits = 16,
             int rate = 44100) {
        formats[name] = {size, channels, bits, rate, false};
    }
    void AddSine(const std::string& name, std::uint32_t size) {
        formats[name] = {size, 2, 16, 44100, true};
    }
    void Install(SoundSystem& system) {
        system.SetReaderFactory([this](const std::string& name) {
            std::unique_ptr<SoundFileReader> reader;
            auto it = formats.find(name);
            if (it != formats.end()) {
                auto made = std::make_unique<PatternReader>(name, it->second.size,
                                                            it->second.channels, it->second.bits,
                                                            it->second.rate, it->second.sine);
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
