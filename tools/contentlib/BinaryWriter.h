#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ContentTools {

// Little-endian byte stream for the game's binary formats. Every format starts with
// the 13-byte header (total size, 5-byte magic, version); Finish() patches the size.
class BinaryWriter {
public:
    BinaryWriter() = default;
    // Starts a file with the versioned header; the size field is filled by Finish().
    BinaryWriter(std::string_view magic, uint32_t version);

    void U8(uint8_t v);
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v);
    void F32(float v);
    void Floats(const float* v, size_t count);
    void Bytes(const void* data, size_t count);
    // One length byte counting the terminating zero, then the text and the zero.
    void String(std::string_view text);

    size_t Size() const { return bytes.size(); }
    // Patches the total size into the first four bytes and hands the bytes over.
    std::vector<uint8_t> Finish();

private:
    std::vector<uint8_t> bytes;
    bool hasHeader = false;
};

}  // namespace ContentTools
