/*
 * Converts text between UTF-8 strings and UTF-16 code units, and widens 8-bit code page text to
 * UTF-16. Utf16ToUtf8 joins surrogate pairs into code points and hands each one to AppendUtf8.
 * Utf8ToUtf16 checks each byte sequence and splits code points above U+FFFF back into pairs, and
 * IsValidUtf8 reuses that decoder only for its flag. Malformed input never stops a conversion:
 * each bad unit or byte is replaced and reported through the optional out flag.
 */
#include "engine/files/TextCodec.h"

namespace VarnelEngine {

namespace {
// Has 64 entries indexed by byte minus 0x80, for bytes 0x80 to 0xBF of code page 1251; bytes from
// 0xC0 up are computed in DecodeCodePage instead.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Indexed by byte minus 0x80, for bytes 0x80 to 0x9F of code page 1252; bytes whose entry is
// 0xFFFD decode to the replacement character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Emits one to four bytes, chosen by range; for example, U+00E9 gives 0xC3 0xA9. Its one caller
// passes only non-surrogate values up to 0x10FFFF, so four bytes always suffice.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}
}  // namespace

std::string Utf16ToUtf8(const std::u16string& text, bool* lost) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // For example, 0xD800 followed by 0xDC00 gives 0x10000, and the extra ++i skips the
            // low unit.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back('?');
            if (lost) {
                *lost = true;
            }
            continue;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(const std::string& text, bool* valid) {
    std::u16string out;
    out.reserve(text.size());
    bool ok = true;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, minimum = 0x10000;
        } else {
            out.push_back(0xFFFD);
            ok = false;
            ++i;
            continue;
        }
        // Only true when all the continuation bytes lie inside the string, so a sequence cut off
        // at the end fails instead of reading past it.
        bool good = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; good && k <= extra; ++k) {
            unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) {
                good = false;
            } else {
                c = (c << 6) | (t & 0x3F);
            }
        }
        // Rejects overlong forms (C0 80 decodes to 0, which is below the minimum 0x80), values
        // above 0x10FFFF and encoded surrogates. Only the lead byte is skipped, so each following
        // continuation byte fails the lead-byte checks and becomes a U+FFFD of its own.
        if (!good || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ok = false;
            ++i;
            continue;
        }
        // For example, U+10000 becomes 0xD800 0xDC00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    if (valid) {
        *valid = ok;
    }
    return out;
}

// Runs the whole conversion and discards its output.
bool IsValidUtf8(const std::string& text) {
    bool valid = true;
    Utf8ToUtf16(text, &valid);
    return valid;
}

std::u16string DecodeCodePage(const std::string& text, int codePage) {
    std::u16string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char b = static_cast<unsigned char>(ch);
        char16_t c = b;
        // Bytes 0xC0 to 0xFF map in order starting at U+0410, so 0xC5 gives U+0415.
        if (codePage == 1251 && b >= 0xC0) {
            c = static_cast<char16_t>(0x0410 + (b - 0xC0));
        } else if (codePage == 1251 && b >= 0x80) {
            c = kCp1251High[b - 0x80];
        } else if (codePage == 1252 && b >= 0x80 && b < 0xA0) {
            c = kCp1252High[b - 0x80];
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace VarnelEngine
