#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// Reads little-endian values from written bytes at a cursor, independently of the
// writers, so the tests compare against the field tables of each format.
class ByteReader {
public:
    explicit ByteReader(const std::vector<uint8_t>& b) : bytes(b) {}

    uint8_t U8() { return Take(1)[0]; }
    uint16_t U16() {
        const uint8_t* p = Take(2);
        return uint16_t(p[0] | (p[1] << 8));
    }
    uint32_t U32() {
        const uint8_t* p = Take(4);
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
               (uint32_t(p[3]) << 24);
    }
    int32_t I32() { return int32_t(U32()); }
    float F32() {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    std::string Text(size_t n) {
        const uint8_t* p = Take(n);
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    // Length byte counting the terminating zero, then the bytes.
    std::string String() {
        const uint8_t length = U8();
        std::string s = Text(length);
        EXPECT_EQ(length > 0 ? s.back() : 1, '\0') << "string without its zero";
        return s.substr(0, s.find('\0'));
    }
    // The 13-byte versioned header; checks the size field against the length.
    void Header(const std::string& magic, uint32_t version) {
        EXPECT_EQ(U32(), bytes.size());
        EXPECT_EQ(Text(5), magic);
        EXPECT_EQ(U32(), version);
    }
    size_t Position() const { return position; }
    void Seek(size_t p) { position = p; }
    bool AtEnd() const { return position == bytes.size(); }

private:
    const uint8_t* Take(size_t n) {
        if (position + n > bytes.size()) {
            throw std::out_of_range("read past the end");
        }
        const uint8_t* p = bytes.data() + position;
        position += n;
        return p;
    }

    std::vector<uint8_t> bytes;
    size_t position = 0;
};
