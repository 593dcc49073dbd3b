/*
 * Builds little-endian byte buffers for the game's binary formats, which may open with a 13-byte
 * header whose size field Finish fills in. Numbers are written byte by byte, lowest first, so the
 * output does not depend on the host's byte order, and floats keep their raw IEEE bits.
 */
#include "tools/contentlib/BinaryWriter.h"

#include <cstring>
#include <stdexcept>

namespace ContentTools {

BinaryWriter::BinaryWriter(std::string_view magic, uint32_t version) : hasHeader(true) {
    if (magic.size() != 5) {
        throw std::invalid_argument("magic must have five characters");
    }
    bytes.reserve(64);
    // Placeholder for the total size in bytes 0 to 3, which Finish overwrites; the header is then
    // 4 size bytes, 5 magic bytes and 4 version bytes, 13 in all.
    U32(0);
    Bytes(magic.data(), 5);
    U32(version);
}

void BinaryWriter::U8(uint8_t v) {
    bytes.push_back(v);
}

void BinaryWriter::U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void BinaryWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void BinaryWriter::I32(int32_t v) {
    U32(static_cast<uint32_t>(v));
}

void BinaryWriter::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
}

void BinaryWriter::Floats(const float* v, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        F32(v[i]);
    }
}

void BinaryWriter::Bytes(const void* data, size_t count) {
    // Returning early on zero means memcpy is never called with the possibly null data pointer of
    // an empty buffer.
    if (count == 0) {
        return;
    }
    const size_t old = bytes.size();
    bytes.resize(old + count);
    std::memcpy(bytes.data() + old, data, count);
}

void BinaryWriter::String(std::string_view text) {
    // The limit of 254 keeps the length byte, which counts the terminating zero, within 255. For
    // example, "abc" is written as the byte 4, then a, b, c and a zero.
    if (text.size() > 254) {
        throw std::invalid_argument("string longer than 254 characters: " + std::string(text));
    }
    if (text.find('\0') != std::string_view::npos) {
        throw std::invalid_argument("string with an embedded zero");
    }
    U8(static_cast<uint8_t>(text.size() + 1));
    Bytes(text.data(), text.size());
    U8(0);
}

std::vector<uint8_t> BinaryWriter::Finish() {
    if (hasHeader) {
        // The size counts the whole buffer, header included. A writer without a header is left
        // unpatched, and in both cases the bytes are moved out to the caller.
        const auto size = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<uint8_t>(size >> (8 * i));
        }
    }
    return std::move(bytes);
}

}  // namespace ContentTools
