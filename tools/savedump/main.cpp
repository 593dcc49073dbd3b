// Prints the saves of a user folder as JSON, read back through the game's own readers:
// every profile, the profile list's current profile and the high-score table. Each file's
// 13-byte header is checked first, so a damaged file shows as invalid instead of as the
// default a reader falls back to. Reads a copy when the folder must stay untouched: the
// readers repair what they cannot read.
//
// With --write it prepares a user folder instead, through the game's own writers, so a test
// can start from a player's state (near the end of a stage, say) without bytes of its own
// that could drift from the formats. The words are applied in order:
//   profile=NAME        creates the profile (or takes the existing one) and makes it current
//   FIELD=VALUE         sets a field of that profile, named as in the printed JSON:
//                       current=S,L best=S,L (from 0), totalScore, carriedValue, musicVolume,
//                       soundVolume, bestCompleted, gameInProgress, relaxMode,
//                       relaxOfferPending, introductionPending, firstCompletionPending (0/1),
//                       lessonPending=F,F,... (eight 0/1)
//   score=NAME:POINTS   adds an entry to the high-score table
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/files/FileManager.h"
#include "engine/files/TextCodec.h"
#include "engine/kernel/MessageManager.h"
#include "framework/HighScoresTable.h"
#include "framework/ProfileManagerBase.h"
#include "game/Profile.h"
#include "game/ProfileManager.h"

namespace fs = std::filesystem;

namespace {

// Converts UTF-16 to UTF-8. A high surrogate with a unit after it is combined with that unit: D83D
// DE00 gives 0x1F600, which is written as the four bytes F0 9F 98 80. Everything else is encoded
// from its own code-unit value as one to three bytes.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

const char* Bool(bool value) {
    return value ? "true" : "false";
}

// "ok", "missing" or what is wrong with the versioned header.
std::string CheckHeader(const fs::path& path, const char* magic, std::uint32_t version) {
    // Reads the whole file. The header is a u32 total size, five magic bytes and a u32 version at
    // offset 9, 13 bytes in all, with each u32 read least significant byte first.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "missing";
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 13) {
        return "short";
    }
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
               std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
    };
    // The stored size must equal the file length exactly, so a truncated or padded file reports
    // "size" before its magic or version is looked at.
    if (u32(0) != bytes.size()) {
        return "size";
    }
    if (std::memcmp(&bytes[4], magic, 5) != 0) {
        return "magic";
    }
    return u32(9) == version ? "ok" : "version";
}

// The whole text as a decimal number of the type; false when it is not one or out of range.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    // from_chars must consume the whole text. "12x" stops early and fails, "-1" fails for unsigned
    // types, a value out of range fails through its error code, and "" is refused explicitly.
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

bool ParseFlag(const std::string& text, bool& value) {
    // Only exactly "0" or "1" are accepted. "true" or "01" fail and leave value untouched.
    if (text != "0" && text != "1") {
        return false;
    }
    value = text == "1";
    return true;
}

bool ParseFloat(const std::string& text, float& value) {
    char* end = nullptr;
    // strtof accepts leading white space and forms such as "inf", but no trailing characters:
    // "0.5" passes and "0.5x" fails.
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

bool ParsePosition(const std::string& text, std::uint32_t& stage, std::uint32_t& level) {
    // Splits at the first comma: "2,5" gives stage 2 and level 5. "2,5,1" fails because "5,1" is
    // not a whole number.
    const std::size_t comma = text.find(',');
    return comma != std::string::npos && ParseNumber(text.substr(0, comma), stage) &&
           ParseNumber(text.substr(comma + 1), level);
}

bool SetField(Dewdrop::Profile& p, const std::string& field, const std::string& value) {
    if (field == "current") {
        return ParsePosition(value, p.currentStage, p.currentLevel);
    }
    if (field == "best") {
        return ParsePosition(value, p.bestStage, p.bestLevel);
    }
    if (field == "totalScore") {
        return ParseNumber(value, p.totalScore);
    }
    if (field == "carriedValue") {
        return ParseNumber(value, p.carriedValue);
    }
    if (field == "musicVolume") {
        return ParseFloat(value, p.musicVolume);
    }
    if (field == "soundVolume") {
        return ParseFloat(value, p.soundVolume);
    }
    if (field == "lessonPending") {
        // Exactly kLessonCount flags are required. Every flag but the last must be followed by a
        // comma and the last must not be, so one value too few or too many fails. Earlier flags
        // may already be stored when a later one fails.
        std::size_t at = 0;
        for (int i = 0; i < Dewdrop::Profile::kLessonCount; ++i) {
            const std::size_t end = value.find(',', at);
            const bool last = i + 1 == Dewdrop::Profile::kLessonCount;
            if ((end == std::string::npos) != last) {
                return false;
            }
            bool flag = false;
            if (!ParseFlag(value.substr(at, last ? std::string::npos : end - at), flag)) {
                return false;
            }
            p.lessonPending[i] = flag;
            at = end + 1;
        }
        return true;
    }
    // The remaining 0/1 fields are looked up by name. An unknown field name falls through to
    // false, which stops the whole run.
    const std::pair<const char*, bool*> flags[] = {
        {"bestCompleted", &p.bestCompleted},
        {"gameInProgress", &p.gameInProgress},
        {"relaxMode", &p.relaxMode},
        {"relaxOfferPending", &p.relaxOfferPending},
        {"introductionPending", &p.introductionPending},
        {"firstCompletionPending", &p.firstCompletionPending}};
    for (const auto& [name, flag] : flags) {
        if (field == name) {
            return ParseFlag(value, *flag);
        }
    }
    return false;
}

// Applies the words in order to one ProfileManager and one HighScoresTable. It then saves each
// touched profile, and the profile list last. The first word that cannot be applied ends the run
// with code 2 before any profile or the list is saved. A failed save gives 1.
int Write(const fs::path& folder, const std::vector<std::string>& words) {
    const std::string userFolder = folder.string();
    VarnelEngine::MessageManager log("", "savedump", "savedump", false, false);
    // A fresh folder gets its profiles subfolder before the managers are built over it.
    fs::create_directories(folder / "profiles");
    Dewdrop::ProfileManager profiles(nullptr, &log, userFolder);
    VarnelEngine::FileManager files("Data", &log, userFolder);
    GameFramework::HighScoresTable table(userFolder, &files, &log);
    Dewdrop::Profile* profile = nullptr;
    std::vector<Dewdrop::Profile*> touched;
    for (const std::string& word : words) {
        const std::size_t equals = word.find('=');
        const std::string field = word.substr(0, equals);
        // A word without "=" takes the whole word as its field and an empty value, and is rejected
        // just below.
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        bool ok = false;
        if (equals == std::string::npos) {
            ok = false;
        } else if (field == "profile") {
            // CreateProfile hands back a base pointer. The cast gives null for any other profile
            // type, and the word then fails.
            profile = dynamic_cast<Dewdrop::Profile*>(
                profiles.CreateProfile(VarnelEngine::Utf8ToUtf16(value)));
            if (profile) {
                profiles.SetCurrentProfile(profile);
                touched.push_back(profile);
                ok = true;
            }
        } else if (field == "score") {
            // Splits at the last colon, so a name may itself contain colons: "A:B:70" gives the
            // name "A:B" and 70 points.
            const std::size_t colon = value.rfind(':');
            std::uint32_t points = 0;
            ok = colon != std::string::npos && ParseNumber(value.substr(colon + 1), points);
            if (ok) {
                table.AddEntry(points, VarnelEngine::Utf8ToUtf16(value.substr(0, colon)));
            }
        } else {
            // A field word before any profile word fails, because profile is still null. Otherwise
            // the field changes only the profile in memory until the saves below.
            ok = profile && SetField(*profile, field, value);
        }
        if (!ok) {
            std::fprintf(stderr, "savedump: cannot apply \"%s\"\n", word.c_str());
            return 2;
        }
    }
    // A profile named by two profile words appears twice in touched and is saved twice. The list
    // is saved even when only scores were given.
    for (Dewdrop::Profile* p : touched) {
        if (!p->Save()) {
            std::fprintf(stderr, "savedump: cannot save %s\n", p->GetPath().c_str());
            return 1;
        }
    }
    if (!profiles.SaveList()) {
        std::fprintf(stderr, "savedump: cannot save the profile list\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // With --write, the arguments after the folder are the words. Otherwise exactly one folder
    // argument is expected.
    if (argc >= 3 && std::string(argv[1]) == "--write") {
        return Write(fs::absolute(argv[2]), std::vector<std::string>(argv + 3, argv + argc));
    }
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: savedump USER_FOLDER\n"
                     "       savedump --write USER_FOLDER [profile=NAME] [FIELD=VALUE]... "
                     "[score=NAME:POINTS]...\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    const std::string userFolder = folder.string();
    VarnelEngine::MessageManager log("", "savedump", "savedump", false, false);

    // The JSON is gathered in one string and printed at the end, so the messages the readers log
    // on the way can close it as the last member.
    std::string out = "{\n";
    out += "  \"listFile\": " +
           Quoted(CheckHeader(folder / GameFramework::ProfileManagerBase::kListFileName,
                              GameFramework::ProfileManagerBase::kListMagic,
                              GameFramework::ProfileManagerBase::kListVersion)) +
           ",\n";
    out += "  \"profileFiles\": {";
    bool first = true;
    // Every entry of the profiles folder is header-checked, sorted by path so the output order is
    // stable. Without the folder the object stays empty.
    if (fs::is_directory(folder / "profiles")) {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(folder / "profiles")) {
            names.push_back(entry.path());
        }
        std::sort(names.begin(), names.end());
        for (const fs::path& p : names) {
            out += std::string(first ? "" : ",") + "\n    " + Quoted(p.filename().string()) + ": " +
                   Quoted(CheckHeader(p, GameFramework::ProfileBase::kMagic,
                                      GameFramework::ProfileBase::kVersion));
            first = false;
        }
    }
    out += "\n  },\n";

    // The manager is built only after every header check has run, so whatever its readers change
    // in the folder cannot alter the header states already recorded.
    Dewdrop::ProfileManager profiles(nullptr, &log, userFolder);
    GameFramework::ProfileBase* current = profiles.GetCurrentProfile();
    out += "  \"current\": " + (current ? Quoted(Utf8(current->GetName())) : "null") + ",\n";
    out += "  \"profiles\": [";
    first = true;
    for (const auto& base : profiles.GetProfiles()) {
        const auto* p = dynamic_cast<const Dewdrop::Profile*>(base.get());
        // Entries of any other profile type are left out of the array.
        if (!p) {
            continue;
        }
        std::string lessons;
        for (bool pending : p->lessonPending) {
            lessons += std::string(lessons.empty() ? "" : ", ") + Bool(pending);
        }
        char volumes[96];
        // %.6f prints fixed decimals, so a volume of 0.5 shows as 0.500000.
        std::snprintf(volumes, sizeof volumes, "\"musicVolume\": %.6f, \"soundVolume\": %.6f",
                      p->musicVolume, p->soundVolume);
        out += std::string(first ? "" : ",") + "\n    {\"name\": " + Quoted(Utf8(p->GetName())) +
               ", \"file\": " + Quoted(p->GetFileName()) + ", " + volumes +
               ", \"carriedValue\": " + std::to_string(p->carriedValue) +
               ", \"totalScore\": " + std::to_string(p->totalScore) + ", \"current\": [" +
               std::to_string(p->currentStage) + ", " + std::to_string(p->currentLevel) +
               "], \"best\": [" + std::to_string(p->bestStage) + ", " +
               std::to_string(p->bestLevel) + "], \"bestCompleted\": " + Bool(p->bestCompleted) +
               ", \"gameInProgress\": " + Bool(p->gameInProgress) +
               ", \"relaxMode\": " + Bool(p->relaxMode) +
               ", \"relaxOfferPending\": " + Bool(p->relaxOfferPending) +
               ", \"introductionPending\": " + Bool(p->introductionPending) +
               ", \"firstCompletionPending\": " + Bool(p->firstCompletionPending) +
               ", \"lessonPending\": [" + lessons + "]}";
        first = false;
    }
    out += "\n  ],\n";

    const fs::path tablePath = folder / GameFramework::HighScoresTable::kFileName;
    std::string tableState = CheckHeader(tablePath, GameFramework::HighScoresTable::kMagic,
                                         GameFramework::HighScoresTable::kVersion);
    out += "  \"highScoresFile\": " + Quoted(tableState) + ",\n  \"highScores\": [";
    // The table is loaded only when its header checks out. Otherwise highScores stays an empty
    // array, and highScoresFile says why.
    if (tableState == "ok") {
        VarnelEngine::FileManager files("Data", &log, userFolder);
        GameFramework::HighScoresTable table(userFolder, &files, &log);
        first = true;
        for (const auto& e : table.GetEntries()) {
            out += std::string(first ? "" : ",") + "\n    {\"name\": " + Quoted(Utf8(e.name)) +
                   ", \"score\": " + std::to_string(e.score) +
                   ", \"serial\": " + std::to_string(e.serial) + "}";
            first = false;
        }
    }
    out += "\n  ],\n  \"messages\": [";
    first = true;
    for (const auto& m : log.GetFrameMessages()) {
        // Only messages of a kind other than Plain are listed, each as a quoted string.
        if (m.kind != VarnelEngine::MessageKind::Plain) {
            out += std::string(first ? "" : ", ") + Quoted(m.text);
            first = false;
        }
    }
    out += "]\n}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
