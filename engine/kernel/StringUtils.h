#pragma once

#include <cstdint>
#include <string>

namespace VarnelEngine {

// The executable's full path with links resolved; empty when the system does not tell.
std::string GetExecutablePath();
// The executable's folder: its full path up to, not including, the last separator.
std::string GetExecutableFolder();
// The user's home folder: $HOME, else the password database's entry for the user. Empty
// when neither names an absolute folder other than "/".
std::string GetHomeFolder();

// Converts a content path ("data\ui\x.ini") to an operating-system path, resolving a
// relative one against the executable's folder.
std::string ToSystemPath(const std::string& path);
// A path is absolute when it starts with a separator or has a drive colon.
bool IsAbsolutePath(const std::string& path);
// Creates the missing folders above a file; false when that fails.
bool CreateFoldersFor(const std::string& filePath);

void ToLowerInPlace(std::string& text);
void ToUpperInPlace(std::string& text);
void ToLowerInPlace(std::wstring& text);
void ToUpperInPlace(std::wstring& text);
std::string ToLower(std::string text);
std::string ToUpper(std::string text);
std::wstring ToLower(std::wstring text);
std::wstring ToUpper(std::wstring text);

std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);
std::wstring TrimLeft(const std::wstring& text);
std::wstring TrimRight(const std::wstring& text);
std::string RemoveLeadingBackslashes(const std::string& text);

// Replaces every occurrence of what by with, scanning on after each inserted text.
std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with);
std::wstring ReplaceAllNoCase(const std::wstring& text, const std::wstring& what,
                              const std::wstring& with);

float TextToFloat(const std::string& text);
bool TextToBool(const std::string& text);
// Zero-padded to at least minDigits digits; 0 means plain "%i".
std::string IntToText(int value, int minDigits = 0);
std::string UIntToText(unsigned value, int minDigits = 0);
std::wstring IntToWide(int value);
std::wstring UIntToWide(unsigned value);
std::string IntToHex(std::uint32_t value);
std::string FloatToText(float value, int decimals = 6);
std::string BoolToText(bool value);

// Through the standard library's multibyte functions of the current locale; characters
// that cannot be converted are dropped.
std::string WideToNarrow(const std::wstring& text);
std::wstring NarrowToWide(const std::string& text);

}  // namespace VarnelEngine
