#pragma once

#include <string>

namespace VarnelEngine {

// Narrow text is UTF-8; wide text is UTF-16 code units.

// Unpaired surrogates become '?' and set *lost.
std::string Utf16ToUtf8(const std::u16string& text, bool* lost = nullptr);
// Invalid sequences become U+FFFD and clear *valid; code points above U+FFFF become
// surrogate pairs.
std::u16string Utf8ToUtf16(const std::string& text, bool* valid = nullptr);
bool IsValidUtf8(const std::string& text);

// 8-bit text in a legacy code page (1251 or 1252; anything else is read as Latin-1).
std::u16string DecodeCodePage(const std::string& text, int codePage);

}  // namespace VarnelEngine
