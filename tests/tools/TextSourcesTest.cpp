// Checks the language text sources in content/texts: the files every language must
// ship, their encoding, their key/text structure and the keys the game looks up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameContentLists.h"
#include "tools/contentlib/FontDescription.h"
#include "tools/contentlib/FontRasteriser.h"

namespace {

namespace fs = std::filesystem;

// Folder names under content/texts, font table names under content/fonts, and the parameter values
// of every TextSources test.
const std::vector<std::string> languages = {"en", "ru", "ge", "fr", "it", "sp"};

// The files the game loads for the current language, in load order.
const std::vector<std::string>& textFiles = Dewdrop::GameContentLists::TextFiles();

// Sets how many CHARACTER_UPGRADE_ keys SayKeys adds.
constexpr int stageCount = 5;

// Keys looked up as they stand.
const std::vector<std::string> fixedKeys = {"OK",
                                            "YES",
                                            "NO",
                                            "CANCEL",
                                            "BACK",
                                            "CONTINUE",
                                            "EXIT",
                                            "ENTER_YOUR_NAME",
                                            "CONTINUE_GAME_LOGIC_TITLE",
                                            "CONTINUE_GAME_LOGIC_CONTINUE_GAME",
                                            "CONTINUE_GAME_LOGIC_NEW_GAME",
                                            "CONTINUE_GAME_LOGIC_LEVEL",
                                            "CONTINUE_GAME_LOGIC_SCORE",
                                            "DELETE_PROFILE_TITLE",
                                            "EXIT_TITLE",
                                            "GAME_COMPLETE_TITLE",
                                            "GAME_COMPLETE_TEXT_SIZE",
                                            "GAME_LOGIC_MENU",
                                            "GAME_LOGIC_2D",
                                            "GAME_LOGIC_3D",
                                            "GAME_LOGIC_LEVEL",
                                            "GAME_LOGIC_SCORE",
                                            "GAME_LOGIC_MANNA",
                                            "GAME_LOGIC_ENERGY",
                                            "GAME_LOGIC_EXIT_TITLE",
                                            "GAME_LOGIC_EXIT_OK",
                                            "GAME_LOGIC_MENU_TITLE",
                                            "GAME_LOGIC_MENU_EXIT",
                                            "GAME_LOGIC_MENU_RETURN",
                                            "GAME_LOGIC_PAUSED_TITLE",
                                            "GAME_LOGIC_PAUSED_RESUME",
                                            "GAME_LOGIC_PAUSED_TEXT",
                                            "GAME_OVER_TITLE",
                                            "HELP_TITLE",
                                            "HIGH_SCORES_TITLE",
                                            "HIGH_SCORES_NO_RECORDS",
                                            "INTRODUCTION_TITLE",
                                            "INTRODUCTION_TEXT_SIZE",
                                            "LEVEL_COMPLETE_TITLE",
                                            "LEVEL_COMPLETE_UPGRADE",
                                            "LEVEL_COMPLETE_ENERGY_BONUS",
                                            "LOADING",
                                            "MAIN_MENU_START",
                                            "MAIN_MENU_HIGH_SCORES",
                                            "MAIN_MENU_OPTIONS",
                                            "MAIN_MENU_CHANGE_PROFILE",
                                            "MAIN_MENU_SHOW_PLACE",
                                            "MAIN_MENU_CREDITS",
                                            "MAIN_MENU_EXIT",
                                            "MAIN_MENU_WELCOME",
                                            "NEW_PROFILE_TITLE",
                                            "OPTIONS_TITLE",
                                            "OPTIONS_APPLY",
                                            "OPTIONS_DEFAULTS",
                                            "OPTIONS_MUSIC_VOLUME",
                                            "OPTIONS_SOUND_VOLUME",
                                            "OPTIONS_RESOLUTION",
                                            "OPTIONS_FULLSCREEN",
                                            "OPTIONS_RELAX_MODE",
                                            "PROFILE_NAME_CONFLICT_TITLE",
                                            "PROFILES_TITLE",
                                            "PROFILES_NEW",
                                            "PROFILES_RENAME",
                                            "PROFILES_DELETE",
                                            "PROFILES_DONE",
                                            "RELAX_TITLE",
                                            "RELAX_TEXT_SIZE",
                                            "RENAME_PROFILE_TITLE",
                                            "HIT_MOUSE_BUTTON_TO_CONTINUE",
                                            "START_GAME_TITLE",
                                            "START_GAME_START",
                                            "START_GAME_CONTINUE",
                                            "FPS",
                                            "MODELS_COUNT",
                                            "TRIANGLES_COUNT",
                                            "WELCOME_TITLE",
                                            "GAME_OVER_TRY_AGAIN",
                                            "OPTIONS_LANGUAGE",
                                            "OPTIONS_HINT_DELAY",
                                            "OPTIONS_HINT_OFF",
                                            "OPTIONS_HINT_SECONDS",
                                            "LEVEL_COMPLETE_STAGE_MANA",
                                            "LEVEL_COMPLETE_GOAL"};

// Families the screens read with a fixed count of numbers.
const std::vector<std::pair<std::string, int>> fixedFamilies = {
    {"CONTINUE_GAME_LOGIC_TEXT_", 3},  {"DELETE_PROFILE_TEXT_", 3}, {"EXIT_TEXT_", 2},
    {"GAME_LOGIC_EXIT_TEXT_", 3},      {"GAME_OVER_TEXT_", 2},      {"HELP_TEXT_", 12},
    {"PROFILE_NAME_CONFLICT_TEXT_", 2}};

// Guide character line sets: each is K_SIZE plus K_0 ... K_(n-1).
std::vector<std::string> SayKeys() {
    // Returns 28 base keys: 11 listed plus 4 praise, 8 swap and stageCount upgrade keys;
    // HasEveryKeyTheGameLooksUp requires K_SIZE for each, and CountsMatchTheLinesPresent checks
    // K_0 onward against that size.
    std::vector<std::string> keys = {"CHARACTER_LEVEL_BEGIN",
                                     "CHARACTER_LEVEL_END",
                                     "CHARACTER_TUTORIAL_CAMERA_0",
                                     "CHARACTER_TUTORIAL_CAMERA_1",
                                     "CHARACTER_TUTORIAL_CAMERA_2",
                                     "CHARACTER_TUTORIAL_DOUBLE_MANNA_0",
                                     "CHARACTER_TUTORIAL_CLOSED_CELL_0",
                                     "CHARACTER_TUTORIAL_WEB_ITEM_0",
                                     "CHARACTER_TUTORIAL_BONUS0_0",
                                     "CHARACTER_TUTORIAL_BONUS1_0",
                                     "CHARACTER_TUTORIAL_BONUS2_0"};
    for (int i = 0; i < 4; ++i)
        keys.push_back("CHARACTER_PRAISE_" + std::to_string(i));
    for (int i = 0; i < 8; ++i)
        keys.push_back("CHARACTER_TUTORIAL_MAKE_SWAP_" + std::to_string(i));
    for (int i = 0; i < stageCount; ++i)
        keys.push_back("CHARACTER_UPGRADE_" + std::to_string(i));
    return keys;
}

// The test data folder lies inside the source tree; the content sources sit above it.
fs::path ContentRoot() {
    // Walks up from the build's DEWDROP_TEST_DATA folder and returns the first content folder that
    // holds a texts folder.
    for (fs::path p = fs::path(DEWDROP_TEST_DATA); !p.empty(); p = p.parent_path()) {
        if (fs::is_directory(p / "content" / "texts"))
            return p / "content";
        // At a filesystem root parent_path returns the same path, so without this check the loop
        // would never end.
        if (p == p.parent_path())
            break;
    }
    // Nothing found: falls back to two levels above the data folder; if that is wrong too,
    // LoadLanguage reports the missing folder instead of this failing.
    return fs::path(DEWDROP_TEST_DATA).parent_path().parent_path() / "content";
}

fs::path TextsRoot() {
    return ContentRoot() / "texts";
}

std::string ReadBytes(const fs::path& path) {
    // Binary mode keeps CR bytes and the leading mark as they are for ParseFile; a file that
    // cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Decodes UTF-8; false on a malformed sequence or a character beyond U+FFFF, which the
// textual reader cannot hold in one UTF-16 unit.
bool DecodeUtf8(const std::string& bytes, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t cp = 0;
        // Only lead bytes below 0x80, 110xxxxx and 1110xxxx are accepted; four-byte leads and
        // stray continuation bytes reach the else branch and fail.
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the input fails.
            if (i + k >= bytes.size())
                return false;
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 =
            // 0xE9.
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms such as C0 80, which builds 0 from two bytes, and UTF-16 surrogate values
        // are rejected.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        out += cp;
        i += extra + 1;
    }
    return true;
}

// One key's text as read, the file it came from and the line of its key, used when a duplicate is
// reported.
struct Entry {
    std::string text;
    std::string file;
    int line = 0;
};

// Everything loaded for one language: file stems, the texts of all its files merged by key, and
// problems in "file:line: what" form.
struct Language {
    std::set<std::string> files;
    std::map<std::string, Entry> texts;
    std::vector<std::string> problems;
};

std::string Trim(const std::string& s) {
    // The unsigned char cast matters because UTF-8 bytes can be negative chars, which std::isspace
    // must not receive.
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool IsKeyLine(const std::string& trimmed) {
    // The two-character minimum makes "[]" a key line with an empty key, which ParseFile reports.
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

// Reads one file the way the game's text manager does (comments cut at "//", a key line
// takes the next non-empty line), and notes everything that would read differently from
// what the author meant.
void ParseFile(const fs::path& path, Language& lang) {
    // Problems name the file without its folder.
    const std::string name = path.filename().string();
    auto problem = [&](int line, const std::string& what) {
        lang.problems.push_back(name + ":" + std::to_string(line) + ": " + what);
    };
    std::string bytes = ReadBytes(path);
    // Without the mark at byte 0 the file is not parsed further, so every other problem in that
    // file stays unreported.
    if (bytes.rfind("\xEF\xBB\xBF", 0) != 0) {
        problem(0, "no UTF-8 byte-order mark");
        return;
    }
    // Lines are split from the UTF-8 bytes, not the decoded text; decoding only proves the bytes
    // are valid.
    bytes.erase(0, 3);
    std::u32string decoded;
    if (!DecodeUtf8(bytes, decoded)) {
        problem(0, "not valid UTF-8 within U+0000..U+FFFF");
        return;
    }
    if (decoded.find(U'\u00A0') != std::u32string::npos)
        problem(0, "no-break space");

    std::vector<std::string> lines;
    std::istringstream in(bytes);
    // getline splits on LF; dropping a trailing CR makes CRLF and LF files read alike.
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        lines.push_back(l);
    }
    // Cuts at the first "//" anywhere, even inside text such as a web address, which is why the
    // later check flags such text.
    auto stripComment = [](const std::string& l) {
        const auto p = l.find("//");
        return p == std::string::npos ? l : l.substr(0, p);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::string raw = lines[i];
        // A line of only blanks is flagged here; it is not skipped as empty below, since
        // stripComment leaves it unchanged.
        if (!raw.empty() && Trim(raw).empty())
            problem(lineNo, "line of blanks");
        // Key lines are found after cutting comments and trimming, so "[KEY] // note" is still a
        // key line; any other non-empty line outside a key's text is reported.
        const std::string trimmed = Trim(stripComment(raw));
        if (!IsKeyLine(trimmed)) {
            if (!trimmed.empty())
                problem(lineNo, "text without a key: " + trimmed);
            continue;
        }
        // The key between the brackets is not trimmed, so "[ KEY ]" defines " KEY ".
        const std::string key = trimmed.substr(1, trimmed.size() - 2);
        if (key.empty())
            problem(lineNo, "empty key");
        // Skips lines empty after cutting comments, comment-only lines included; a line of blanks
        // stops the search and becomes the text, which the blanks check then reports.
        size_t j = i + 1;
        while (j < lines.size() && stripComment(lines[j]).empty())
            ++j;
        // Only empty lines follow, so no further key can exist in the file.
        if (j == lines.size()) {
            problem(lineNo, "key " + key + " has no text");
            break;
        }
        // The text keeps its surrounding blanks so the check below can see them.
        const std::string text = stripComment(lines[j]);
        if (text != lines[j])
            problem(static_cast<int>(j) + 1, "text of " + key + " holds \"//\"");
        // The text found is itself a key line; since i moves to j, that second key is consumed as
        // text and never defined.
        if (IsKeyLine(Trim(text)))
            problem(lineNo, "key " + key + " is followed by another key");
        if (Trim(text) != text)
            problem(static_cast<int>(j) + 1, "blanks around the text of " + key);
        // A repeated key is reported against the file that defined it first, and the later text
        // replaces the earlier.
        if (lang.texts.count(key)) {
            problem(lineNo, "key " + key + " already defined in " + lang.texts[key].file);
        }
        lang.texts[key] = {text, name, lineNo};
        // Resumes after the text line; the loop's ++i steps past it.
        i = j;
    }
}

Language LoadLanguage(const std::string& code) {
    Language lang;
    // A missing folder is the only problem reported, and files and texts stay empty.
    const fs::path dir = TextsRoot() / code;
    if (!fs::is_directory(dir)) {
        lang.problems.push_back("missing folder " + dir.string());
        return lang;
    }
    std::vector<fs::path> paths;
    for (const auto& e : fs::directory_iterator(dir))
        paths.push_back(e.path());
    // Sorted so files parse in a fixed order, which fixes the file a duplicate is reported
    // against.
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) {
        // Anything not ending in .ini is reported and not parsed.
        if (p.extension() != ".ini") {
            lang.problems.push_back("stray file " + p.filename().string());
            continue;
        }
        // The name without its extension, e.g. a for a.ini, is what HasExactlyTheFilesTheGameLoads
        // compares with the game's list.
        lang.files.insert(p.stem().string());
        ParseFile(p, lang);
    }
    return lang;
}

const Language& Get(const std::string& code) {
    // Each language loads once per test run and is shared by every test; std::map keeps element
    // addresses stable, so returned references survive later insertions.
    static std::map<std::string, Language> cache;
    auto it = cache.find(code);
    if (it == cache.end())
        it = cache.emplace(code, LoadLanguage(code)).first;
    return it->second;
}

std::string Join(const std::vector<std::string>& items) {
    // Puts each item on its own indented line after the failure message.
    std::string s;
    for (const auto& i : items)
        s += "\n  " + i;
    return s;
}

bool AllDigits(const std::string& s) {
    // Digits only, so signs, blanks and empty text fail.
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Each TEST_P below runs once per language code.
class TextSources : public ::testing::TestWithParam<std::string> {};

TEST_P(TextSources, EveryFileHasTheMarkAndParsesCleanly) {
    const Language& lang = Get(GetParam());
    EXPECT_TRUE(lang.problems.empty()) << GetParam() << ":" << Join(lang.problems);
}

TEST_P(TextSources, HasExactlyTheFilesTheGameLoads) {
    const Language& lang = Get(GetParam());
    // Order and repeats in the game's list do not matter, and each language must also match
    // English's stems.
    const std::set<std::string> expected(textFiles.begin(), textFiles.end());
    EXPECT_EQ(lang.files, expected);
    EXPECT_EQ(lang.files, Get("en").files);
}

TEST_P(TextSources, HasTheSameKeysAsEnglish) {
    std::vector<std::string> missing, extra;
    const auto& mine = Get(GetParam()).texts;
    const auto& english = Get("en").texts;
    // Checks both directions and names the file each key came from; for "en" itself both lists
    // stay empty.
    for (const auto& [key, entry] : english) {
        if (!mine.count(key))
            missing.push_back(key + " (" + entry.file + ")");
    }
    for (const auto& [key, entry] : mine) {
        if (!english.count(key))
            extra.push_back(key + " (" + entry.file + ")");
    }
    EXPECT_TRUE(missing.empty()) << "missing:" << Join(missing);
    EXPECT_TRUE(extra.empty()) << "not in English:" << Join(extra);
}

TEST_P(TextSources, HasEveryKeyTheGameLooksUp) {
    const auto& texts = Get(GetParam()).texts;
    std::vector<std::string> missing;
    // Collects every absent key instead of stopping at the first.
    auto need = [&](const std::string& key) {
        if (!texts.count(key))
            missing.push_back(key);
    };
    for (const auto& key : fixedKeys)
        need(key);
    // A family stem with count n needs stem0 to stem(n-1), e.g. HELP_TEXT_0 to HELP_TEXT_11.
    for (const auto& [stem, count] : fixedFamilies) {
        for (int i = 0; i < count; ++i)
            need(stem + std::to_string(i));
    }
    // Say keys need only their _SIZE entry here; the numbered lines it counts are checked in
    // CountsMatchTheLinesPresent.
    for (const auto& key : SayKeys())
        need(key + "_SIZE");
    EXPECT_TRUE(missing.empty()) << Join(missing);
}

TEST_P(TextSources, CountsMatchTheLinesPresent) {
    const auto& texts = Get(GetParam()).texts;
    // Built once so each _SIZE key can tell whether it counts a speech bubble's lines.
    const std::set<std::string> sayKeys = [] {
        auto v = SayKeys();
        return std::set<std::string>(v.begin(), v.end());
    }();
    std::vector<std::string> problems;
    for (const auto& [key, entry] : texts) {
        const std::string suffix = "_SIZE";
        // Only keys ending in _SIZE and longer than the suffix are counts.
        if (key.size() <= suffix.size() ||
            key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        // A non-numeric count is reported and its lines are not checked.
        if (!AllDigits(entry.text)) {
            problems.push_back(key + " is not a plain number: \"" + entry.text + "\"");
            continue;
        }
        // The value is all digits, so atoi reads it whole.
        const int n = std::atoi(entry.text.c_str());
        const std::string base = key.substr(0, key.size() - suffix.size());
        // "INTRODUCTION_TEXT_SIZE" counts "INTRODUCTION_TEXT_<i>"; a say key K counts "K_<i>".
        const std::string stem = base + "_";
        // Say keys count bubble lines and allow 1 to 4, other counts need at least 1; neither
        // check stops the line check below.
        if (sayKeys.count(base) && (n < 1 || n > 4)) {
            problems.push_back(key + " = " + entry.text + ": a bubble holds 1 to 4 lines");
        }
        if (!sayKeys.count(base) && n < 1)
            problems.push_back(key + " counts no lines");
        // Example: INTRODUCTION_TEXT_SIZE = 3 needs INTRODUCTION_TEXT_0, _1 and _2.
        for (int i = 0; i < n; ++i) {
            if (!texts.count(stem + std::to_string(i))) {
                problems.push_back(key + " = " + entry.text + " but " + stem + std::to_string(i) +
                                   " is missing");
            }
        }
        // INTRODUCTION_TEXT_3 must then not exist, catching a count one too small; only index n is
        // checked, not higher ones.
        if (texts.count(stem + std::to_string(n))) {
            problems.push_back(key + " = " + entry.text + " but " + stem + std::to_string(n) +
                               " exists too");
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Only the delete-profile window puts the name in; elsewhere the marker would show as is.
TEST_P(TextSources, NameMarkerOnlyWhereTheScreenReplacesIt) {
    // Only keys starting with DELETE_PROFILE_TEXT_ may hold the marker; a "%" is reported as stray
    // only in texts without the marker.
    const auto& texts = Get(GetParam()).texts;
    std::vector<std::string> problems;
    for (const auto& [key, entry] : texts) {
        const bool marked = entry.text.find("%PROFILE_NAME%") != std::string::npos;
        const bool replaced = key.rfind("DELETE_PROFILE_TEXT_", 0) == 0;
        if (marked && !replaced)
            problems.push_back(key);
        if (entry.text.find('%') != std::string::npos && !marked) {
            problems.push_back(key + " has a stray %");
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// ---------------------------------------------------------------- fonts

struct FontDescription {
    // A font's raw key = value lines and, after the second pass, a copy of the glyph set it names;
    // this local type is not ContentTools::FontDescription, which the face test names in full.
    std::map<std::string, std::string> values;
    std::set<char32_t> glyphs;
};

struct FontSources {
    // Glyph sets and fonts by section name, both filled in file order.
    std::map<std::string, std::set<char32_t>> glyphSets;
    std::map<std::string, FontDescription> fonts;
    std::vector<std::string> problems;
};

bool ParseHex(const std::string& s, char32_t& out) {
    // One to four hex digits, so ranges stay within U+FFFF like the text decoder.
    if (s.empty() || s.size() > 4 ||
        !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; })) {
        return false;
    }
    out = static_cast<char32_t>(std::stoul(s, nullptr, 16));
    return true;
}

bool IsColour(const std::string& s) {
    // Six or eight hex digits with no prefix.
    return (s.size() == 6 || s.size() == 8) &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool IsNumber(const std::string& s, bool integer) {
    // strtod must consume the whole string and give a non-negative value; integer also demands
    // plain digits, so "8.0" or "+8" fail.
    if (s.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (*end != 0 || v < 0)
        return false;
    return !integer || s.find_first_not_of("0123456789") == std::string::npos;
}

// Reads content/fonts/fonts.txt in one pass: "#" lines are comments, "[glyphs name]" and "[font
// name]" open sections, and other lines are "key = value" for the open section. A second pass then
// checks each font's values and copies in its glyph set; problems carry the file line or the font
// name.
FontSources LoadFontDescription() {
    FontSources src;
    std::ifstream in(ContentRoot() / "fonts" / "fonts.txt");
    if (!in) {
        src.problems.push_back("fonts.txt missing");
        return src;
    }
    const std::set<std::string> fontKeys = {"face",          "fallback", "cell",        "pad",
                                            "glyphs",        "fill",     "fill_bottom", "outline",
                                            "outline_width", "glow",     "glow_radius"};
    // kind and name are the open section and carry over from line to line.
    std::string kind, name;
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        auto problem = [&](const std::string& what) {
            src.problems.push_back("fonts.txt:" + std::to_string(lineNo) + ": " + what);
        };
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            std::istringstream head(line.substr(1, line.size() - 2));
            // Extra words after the name are ignored.
            head >> kind >> name;
            if ((kind != "glyphs" && kind != "font") || name.empty() ||
                name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") !=
                    std::string::npos) {
                problem("bad section " + line);
                // Clearing kind makes every value line up to the next good section a problem.
                kind.clear();
            } else if ((kind == "glyphs" && src.glyphSets.count(name)) ||
                       (kind == "font" && src.fonts.count(name))) {
                // A repeated section stays open, so its lines add to the first definition.
                problem(name + " defined twice");
            } else if (kind == "glyphs") {
                // operator[] creates the empty entry, so a section with no lines still exists.
                src.glyphSets[name];
            } else {
                src.fonts[name];
            }
            continue;
        }
        const auto eq = line.find('=');
        // Lines without "=" and lines before any good section are reported.
        if (eq == std::string::npos || kind.empty()) {
            problem("not a value line: " + line);
            continue;
        }
        // Split at the first "=", both sides trimmed.
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (kind == "glyphs") {
            auto& set = src.glyphSets[name];
            if (key == "include") {
                // include copies the named set as it stands now, so that set must appear earlier
                // in the file; later additions to it are not picked up.
                if (!src.glyphSets.count(value) || value == name) {
                    problem("unknown glyph set " + value);
                } else {
                    set.insert(src.glyphSets[value].begin(), src.glyphSets[value].end());
                }
            } else if (key == "ranges") {
                std::istringstream words(value);
                for (std::string w; words >> w;) {
                    // A word is one code point or an inclusive range a-b with a <= b, a single
                    // value setting both ends; e.g. 20-7E adds 95 characters.
                    const auto dash = w.find('-');
                    char32_t a = 0, b = 0;
                    const bool ok = dash == std::string::npos
                                        ? ParseHex(w, a) && ParseHex(w, b)
                                        : ParseHex(w.substr(0, dash), a) &&
                                              ParseHex(w.substr(dash + 1), b) && a <= b;
                    if (!ok) {
                        problem("bad range " + w);
                        continue;
                    }
                    for (char32_t c = a; c <= b; ++c) {
                        // Code points below 0x20 and the two listed are reported, one problem per
                        // character, yet still added.
                        if (c == 0xA0 || c == 0xAD || c < 0x20)
                            problem("character not allowed: " + w);
                        set.insert(c);
                    }
                }
            } else {
                problem("unknown key " + key);
            }
            continue;
        }
        // Unknown or repeated keys are reported, yet the value is stored anyway and a repeat
        // replaces the earlier value.
        if (!fontKeys.count(key)) {
            problem("unknown key " + key);
        } else if (src.fonts[name].values.count(key)) {
            problem(key + " given twice");
        }
        src.fonts[name].values[key] = value;
    }
    for (auto& [font, d] : src.fonts) {
        auto problem = [&](const std::string& what) {
            src.problems.push_back("font " + font + ": " + what);
        };
        auto& v = d.values;
        // face, cell, glyphs and fill must be present.
        for (const char* required : {"face", "cell", "glyphs", "fill"}) {
            if (!v.count(required))
                problem(std::string("no ") + required);
        }
        // Faces come from the font packages the setup script installs.
        const std::regex packaged(
            "dejavu/DejaVu[A-Za-z-]*\\.ttf|comfortaa/Comfortaa-[A-Za-z]*\\.ttf");
        // face and fallback must match the pattern above in full.
        for (const char* face : {"face", "fallback"}) {
            if (v.count(face) && !std::regex_match(v[face], packaged))
                problem(std::string(face) + " is not from an installed font package: " + v[face]);
        }
        // cell must be an integer of at least 8.
        if (v.count("cell") && (!IsNumber(v["cell"], true) || std::stoi(v["cell"]) < 8)) {
            problem("bad cell " + v["cell"]);
        }
        // pad needs a cell and 2 * pad < cell, so a cell of 32 allows pad up to 15.
        if (v.count("pad") && (!IsNumber(v["pad"], true) || !v.count("cell") ||
                               2 * std::stoi(v["pad"]) >= std::stoi(v["cell"]))) {
            problem("bad pad " + v["pad"]);
        }
        if (v.count("glyphs")) {
            if (!src.glyphSets.count(v["glyphs"])) {
                problem("unknown glyph set " + v["glyphs"]);
            } else {
                // The font keeps its own copy of the set.
                d.glyphs = src.glyphSets[v["glyphs"]];
            }
        }
        for (const char* colour : {"fill", "fill_bottom", "outline", "glow"}) {
            if (v.count(colour) && !IsColour(v[colour]))
                problem(std::string("bad colour ") + colour);
        }
        // outline with outline_width and glow with glow_radius come in pairs; widths may be
        // fractional but not negative.
        for (const auto& [colour, width] :
             {std::pair{"outline", "outline_width"}, {"glow", "glow_radius"}}) {
            if (v.count(colour) != v.count(width))
                problem(std::string(colour) + " needs " + width);
            if (v.count(width) && !IsNumber(v[width], false))
                problem(std::string("bad ") + width);
        }
    }
    return src;
}

const FontSources& Fonts() {
    // Parsed once, on first call, and shared by every font test.
    static const FontSources fonts = LoadFontDescription();
    return fonts;
}

TEST(FontSources, DescriptionParses) {
    EXPECT_TRUE(Fonts().problems.empty()) << Join(Fonts().problems);
    // Also fails if the file defines no font at all.
    EXPECT_FALSE(Fonts().fonts.empty());
}

// Entry i of a table defines font id i; the result is the font description name per id.
std::vector<std::string> ReadFontTable(const std::string& code,
                                       std::vector<std::string>& problems) {
    // The table is whitespace-separated words: font count, console font id, then eight words per
    // font: font file, picture, alpha, size, space width, spacing and two 0/1 flags; 11 fonts need
    // 90 words.
    std::vector<std::string> names;
    std::ifstream in(ContentRoot() / "fonts" / (code + ".ini"), std::ios::binary);
    if (!in) {
        problems.push_back(code + ".ini missing");
        return names;
    }
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.size() < 2 || !IsNumber(words[0], true) || !IsNumber(words[1], true)) {
        problems.push_back(code + ".ini: no font count and console id");
        return names;
    }
    const size_t count = std::stoul(words[0]);
    // Any other word count stops parsing, since the eight-word groups would no longer line up.
    if (words.size() != 2 + 8 * count) {
        problems.push_back(code + ".ini: " + std::to_string(words.size()) + " words for " +
                           std::to_string(count) + " fonts");
        return names;
    }
    // The console id must index one of the fonts.
    if (std::stoul(words[1]) >= count)
        problems.push_back(code + ".ini: console id out of range");
    // In the raw string the pattern matches literal backslashes, as in ui\fonts\name.fnt, and
    // captures the name.
    const std::regex fontFile(R"(ui\\fonts\\([a-z0-9_]+)\.fnt)");
    for (size_t i = 0; i < count; ++i) {
        const auto w = words.begin() + 2 + 8 * i;
        auto problem = [&](const std::string& what) {
            problems.push_back(code + ".ini font " + std::to_string(i) + ": " + what);
        };
        std::smatch m;
        std::string name;
        // On a bad file name, name stays empty but is still pushed, so index i keeps matching font
        // id i.
        if (!std::regex_match(w[0], m, fontFile)) {
            problem("bad font file " + w[0]);
        } else {
            name = m[1];
            if (!Fonts().fonts.count(name))
                problem(name + " is not described in fonts.txt");
            // The picture must share the font file's name.
            if (w[1] != "ui\\fonts\\" + name + ".tga")
                problem("picture " + w[1] + " does not match");
        }
        if (w[2] != "32bit")
            problem("alpha " + w[2]);
        if (!IsNumber(w[3], false) || std::stod(w[3]) <= 0)
            problem("size " + w[3]);
        if (!IsNumber(w[4], false) || !IsNumber(w[5], false))
            problem("space width or spacing");
        if ((w[6] != "0" && w[6] != "1") || (w[7] != "0" && w[7] != "1"))
            problem("flags");
        names.push_back(name);
    }
    // "//" is looked for in the raw bytes, since the word reader above would take it as an
    // ordinary word.
    const std::string bytes = ReadBytes(ContentRoot() / "fonts" / (code + ".ini"));
    if (bytes.find("//") != std::string::npos)
        problems.push_back(code + ".ini holds a comment");
    return names;
}

TEST(FontSources, EveryLanguageHasAFullTable) {
    // Not parameterised: one test walks every language and expects 11 fonts each.
    for (const auto& code : languages) {
        std::vector<std::string> problems;
        const auto names = ReadFontTable(code, problems);
        EXPECT_TRUE(problems.empty()) << Join(problems);
        EXPECT_EQ(names.size(), 11u) << code;
    }
}

// The name edit box measures with font 1 and draws with font 6: both need the same
// characters and metrics, or typed text and caret drift apart.
TEST(FontSources, EditBoxFontsMatch) {
    std::vector<std::string> problems;
    const auto names = ReadFontTable("en", problems);
    // The ASSERT makes names[6] valid; .at throws std::out_of_range if a name is not described in
    // fonts.txt.
    ASSERT_GE(names.size(), 7u);
    const auto& measure = Fonts().fonts.at(names[1]);
    const auto& draw = Fonts().fonts.at(names[6]);
    EXPECT_EQ(measure.glyphs, draw.glyphs);
    // A key missing from both fonts compares as empty text and counts as matching.
    for (const char* key : {"face", "cell", "pad"}) {
        EXPECT_EQ(measure.values.count(key) ? measure.values.at(key) : "",
                  draw.values.count(key) ? draw.values.at(key) : "")
            << key;
    }
}

// Every character of a language's texts has a glyph in the fonts that draw it, and the
// missing-text marker draws in every font.
TEST_P(TextSources, EveryCharacterHasAGlyph) {
    std::vector<std::string> problems;
    const auto names = ReadFontTable(GetParam(), problems);
    // The ASSERT makes font ids 0 to 10 below valid.
    ASSERT_EQ(names.size(), 11u) << Join(problems);
    // An undescribed font name gives a static empty set, so each of its characters is reported
    // instead of the lookup failing.
    auto glyphsOf = [&](size_t id) -> const std::set<char32_t>& {
        static const std::set<char32_t> none;
        const auto it = Fonts().fonts.find(names[id]);
        return it == Fonts().fonts.end() ? none : it->second.glyphs;
    };
    // Text that does not decode is skipped, ParseFile having reported it; spaces need no glyph,
    // and std::to_string prints the code point in decimal.
    auto check = [&](const std::string& key, const std::string& text, std::vector<size_t> ids) {
        std::u32string chars;
        if (!DecodeUtf8(text, chars))
            return;
        for (const size_t id : ids) {
            for (const char32_t c : chars) {
                if (c != U' ' && !glyphsOf(id).count(c)) {
                    problems.push_back(key + ": U+" + std::to_string(static_cast<unsigned>(c)) +
                                       " not in font " + std::to_string(id));
                }
            }
        }
    };
    // Every font must draw UNKNOWN; font 10 must draw digits and the plus sign, font 6 the
    // resolution characters.
    for (size_t id = 0; id < names.size(); ++id)
        check("UNKNOWN", "UNKNOWN", {id});
    check("digits", "+0123456789", {10});
    check("resolution", "1024x768_", {6});
    for (const auto& [key, entry] : Get(GetParam()).texts) {
        // MAIN_MENU_ captions except the welcome line are checked in fonts 7 to 9, every other
        // text in fonts 1 to 5.
        const bool menuCaption = key.rfind("MAIN_MENU_", 0) == 0 && key != "MAIN_MENU_WELCOME";
        check(key, entry.text,
              menuCaption ? std::vector<size_t>{7, 8, 9} : std::vector<size_t>{1, 2, 3, 4, 5});
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The faces themselves, not only the glyph sets: the display face and its fallback hold
// every character that the title, caption and menu fonts draw from the texts.
TEST_P(TextSources, TitleFacesHoldEveryCharacterOfTheTexts) {
    std::vector<std::string> problems;
    const auto names = ReadFontTable(GetParam(), problems);
    ASSERT_EQ(names.size(), 11u) << Join(problems);
    // The union of every character in the language's texts, spaces removed.
    std::set<uint32_t> used;
    for (const auto& [key, entry] : Get(GetParam()).texts) {
        std::u32string chars;
        if (DecodeUtf8(entry.text, chars))
            used.insert(chars.begin(), chars.end());
    }
    used.erase(U' ');
    // ContentTools::FontDescription::Parse reads the same fonts.txt into named definitions with a
    // style, using the rasteriser's default font folder.
    const auto defs =
        ContentTools::FontDescription::Parse(ReadBytes(ContentRoot() / "fonts" / "fonts.txt"),
                                             ContentTools::FontRasteriser::DefaultFontFolder());
    // Ids 1, 6, 7, 8 and 9 are checked against the real faces.
    for (const size_t id : {1u, 6u, 7u, 8u, 9u}) {
        const auto def = std::find_if(defs.begin(), defs.end(),
                                      [&](const auto& d) { return d.name == names[id]; });
        ASSERT_NE(def, defs.end()) << names[id];
        // A copy of the style with outline and glow removed, so only the faces are asked for the
        // characters.
        ContentTools::FontStyle face = def->style;
        face.outline.reset();
        face.glow.reset();
        const auto font = ContentTools::FontRasteriser::Rasterise(
            face, std::vector<uint32_t>(used.begin(), used.end()));
        // Each code point listed in missing is reported, in decimal.
        for (const uint32_t c : font.missing)
            problems.push_back(names[id] + " lacks U+" + std::to_string(c));
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Test names end in the language code, e.g. Languages/TextSources.HasTheSameKeysAsEnglish/ru.
INSTANTIATE_TEST_SUITE_P(Languages, TextSources, ::testing::ValuesIn(languages),
                         [](const auto& info) { return info.param; });

}  // namespace
