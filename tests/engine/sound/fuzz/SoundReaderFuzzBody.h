#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/FileBinary.h"
#include "engine/kernel/Error.h"
#include "engine/sound/SoundFileReaderOGG.h"
#include "engine/sound/SoundFileReaderWAV.h"

namespace SoundFuzz {

// Opens the bytes as a sound file of the given kind, reads it through in uneven steps,
// rewinds and reads again. Anything but a FileError from the header is a fault. Returns the
// bytes delivered by the first pass.
template <typename Reader>
std::uint64_t ReadSoundFile(const std::uint8_t* data, std::size_t size) {
    using namespace VarnelEngine;
    auto file = std::make_unique<FileBinary>(data, nullptr, "fuzz", false, false, true,
                                             static_cast<int>(size));
    std::unique_ptr<Reader> reader;
    try {
        reader = std::make_unique<Reader>(std::move(file), "fuzz", nullptr);
    } catch (const FileError&) {
        return 0;
    }
    // A header may claim gigabytes; a damaged file must still come to an end.
    const std::uint64_t limit = std::min<std::uint64_t>(reader->GetDataSize(), 1u << 22);
    std::vector<std::uint8_t> buffer(24576);
    std::uint64_t first = 0;
    for (int pass = 0; pass < 2; ++pass) {
        std::uint64_t total = 0;
        bool atEnd = false;
        std::uint32_t step = 1;
        while (!atEnd && total < limit) {
            std::uint32_t got = 0;
            reader->Read(buffer.data(), step, got, atEnd);
            if (got > step) {
                __builtin_trap();
            }
            total += got;
            if (got == 0 && !atEnd) {
                break;
            }
            step = step * 7 % 24576 + 1;
        }
        if (pass == 0) {
            first = total;
        }
        reader->Rewind();
    }
    return first;
}

}  // namespace SoundFuzz
