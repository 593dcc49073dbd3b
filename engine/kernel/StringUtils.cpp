/*
 * Holds the path, case, trim, replace and number-to-text helpers used across the kernel, on POSIX
 * system calls and the C and C++ standard libraries. Content paths written with backslashes or
 * relative to the game become operating-system paths through ToSystemPath, which resolves them
 * against the executable's folder cached by GetExecutablePath and GetExecutableFolder. The narrow
 * and wide conversions follow the C library's current locale, so their result depends on what the
 * program has set with setlocale.
 */
#include "engine/kernel/StringUtils.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace VarnelEngine {

std::string GetExecutablePath() {
    // Computed once, on the first call; readlink writes no terminator, so the string is built from
    // the returned length n.
    static const std::string path = [] {
        char buffer[PATH_MAX + 1];
        ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
        return n <= 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
    }();
    return path;
}

std::string GetExecutableFolder() {
    static const std::string folder = [] {
        const std::string& full = GetExecutablePath();
        std::size_t slash = full.find_last_of('/');
        // With no separator in the path, for example when readlink fails and the path is empty,
        // the folder is ".".
        return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
    }();
    return folder;
}

std::string GetHomeFolder() {
    const auto usable = [](const char* folder) {
        // Rejects null, relative values and the root, so a home of "/" is treated as no home.
        return folder && folder[0] == '/' && std::string(folder) != "/";
    };
    if (const char* home = std::getenv("HOME"); usable(home)) {
        return home;
    }
    // Services and cron jobs often run without HOME.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system gives no size hint, and 16384 bytes is used instead.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        usable(found->pw_dir)) {
        return found->pw_dir;
    }
    return {};
}

bool IsAbsolutePath(const std::string& path) {
    // "/data", "\data" and "C:data" all count as absolute; the second character alone decides the
    // drive case.
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
           (path.size() > 1 && path[1] == ':');
}

std::string ToSystemPath(const std::string& path) {
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    if (!result.empty() && !IsAbsolutePath(result)) {
        // A relative "data/ui/x.ini" becomes "<executable folder>/data/ui/x.ini"; an empty path
        // stays empty.
        result = GetExecutableFolder() + "/" + result;
    }
    return result;
}

bool CreateFoldersFor(const std::string& filePath) {
    std::filesystem::path folder = std::filesystem::path(ToSystemPath(filePath)).parent_path();
    // Only an input that ToSystemPath leaves without a parent, such as an empty path, skips folder
    // creation.
    if (folder.empty()) {
        return true;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // create_directories reports no error when the folders already exist, so an existing folder
    // also gives true.
    return !error;
}

void ToLowerInPlace(std::string& text) {
    for (char& c : text) {
        // The cast to unsigned char keeps negative chars, such as bytes of UTF-8 text, inside the
        // range tolower accepts.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
}

void ToUpperInPlace(std::string& text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

void ToLowerInPlace(std::wstring& text) {
    for (wchar_t& c : text) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
}

void ToUpperInPlace(std::wstring& text) {
    for (wchar_t& c : text) {
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
}

std::string ToLower(std::string text) {
    ToLowerInPlace(text);
    return text;
}

std::string ToUpper(std::string text) {
    ToUpperInPlace(text);
    return text;
}

std::wstring ToLower(std::wstring text) {
    ToLowerInPlace(text);
    return text;
}

std::wstring ToUpper(std::wstring text) {
    ToUpperInPlace(text);
    return text;
}

std::string TrimLeft(const std::string& text) {
    auto it =
        std::find_if(text.begin(), text.end(), [](unsigned char c) { return !std::isspace(c); });
    return std::string(it, text.end());
}

std::string TrimRight(const std::string& text) {
    auto it =
        std::find_if(text.rbegin(), text.rend(), [](unsigned char c) { return !std::isspace(c); });
    // base() of the reverse iterator is one past the last non-space character, so all-space text
    // yields an empty string.
    return std::string(text.begin(), it.base());
}

std::wstring TrimLeft(const std::wstring& text) {
    auto it = std::find_if(text.begin(), text.end(),
                           [](wchar_t c) { return !std::iswspace(static_cast<wint_t>(c)); });
    return std::wstring(it, text.end());
}

std::wstring TrimRight(const std::wstring& text) {
    auto it = std::find_if(text.rbegin(), text.rend(),
                           [](wchar_t c) { return !std::iswspace(static_cast<wint_t>(c)); });
    return std::wstring(text.begin(), it.base());
}

std::string RemoveLeadingBackslashes(const std::string& text) {
    std::size_t first = text.find_first_not_of('\\');
    // Text made only of backslashes becomes empty.
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) {
        return text;
    }
    std::string result = text;
    std::size_t pos = 0;
    while ((pos = result.find(what, pos)) != std::string::npos) {
        result.replace(pos, what.size(), with);
        // Scanning resumes after the inserted text, so ReplaceAll("aaa", "a", "aa") gives "aaaaaa"
        // and does not loop forever.
        pos += with.size();
    }
    return result;
}

std::wstring ReplaceAllNoCase(const std::wstring& text, const std::wstring& what,
                              const std::wstring& with) {
    if (what.empty()) {
        return text;
    }
    std::wstring result = text;
    const std::wstring needle = ToLower(what);
    std::size_t pos = 0;
    // The whole result is lowercased again on each pass; the match length what.size() holds
    // because towlower maps each character to exactly one character.
    while ((pos = ToLower(result).find(needle, pos)) != std::wstring::npos) {
        result.replace(pos, what.size(), with);
        pos += with.size();
    }
    return result;
}

float TextToFloat(const std::string& text) {
    // atof yields 0 for text that does not start with a number.
    return static_cast<float>(std::atof(text.c_str()));
}

bool TextToBool(const std::string& text) {
    // Only a leading integer counts: "2" is true, while "true" and "yes" read as 0 and are false.
    return std::atoi(text.c_str()) != 0;
}

std::string IntToText(int value, int minDigits) {
    char buffer[32];
    if (minDigits > 0) {
        // The width is the minimum digit count including any sign, so IntToText(7, 3) gives "007"
        // and IntToText(-5, 3) gives "-05".
        std::snprintf(buffer, sizeof buffer, "%0*i", minDigits, value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%i", value);
    }
    return buffer;
}

std::string UIntToText(unsigned value, int minDigits) {
    char buffer[32];
    if (minDigits > 0) {
        std::snprintf(buffer, sizeof buffer, "%0*u", minDigits, value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%u", value);
    }
    return buffer;
}

std::wstring IntToWide(int value) {
    return std::to_wstring(value);
}

std::wstring UIntToWide(unsigned value) {
    return std::to_wstring(value);
}

std::string IntToHex(std::uint32_t value) {
    char buffer[16];
    // Always eight uppercase hex digits, with leading zeros.
    std::snprintf(buffer, sizeof buffer, "%08X", value);
    return buffer;
}

std::string FloatToText(float value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    return buffer;
}

std::string BoolToText(bool value) {
    return value ? "1" : "0";
}

std::string WideToNarrow(const std::wstring& text) {
    std::string result;
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (wchar_t c : text) {
        std::size_t n = std::wcrtomb(buffer, c, &state);
        // On a character the locale cannot encode, the shift state is reset and the character is
        // skipped.
        if (n == static_cast<std::size_t>(-1)) {
            state = std::mbstate_t{};
            continue;
        }
        result.append(buffer, n);
    }
    return result;
}

std::wstring NarrowToWide(const std::string& text) {
    std::wstring result;
    std::mbstate_t state{};
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        wchar_t c;
        std::size_t n = std::mbrtowc(&c, p, left, &state);
        // An invalid or incomplete sequence drops only its first byte, and decoding resumes at the
        // next byte.
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            state = std::mbstate_t{};
            ++p;
            --left;
            continue;
        }
        if (n == 0) {
            // A zero return means an embedded null was decoded; it is counted as one byte so the
            // loop keeps moving.
            n = 1;
        }
        result.push_back(c);
        p += n;
        left -= n;
    }
    return result;
}

}  // namespace VarnelEngine
