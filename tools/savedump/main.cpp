// Prints the saves of a user folder as JSON, read back through the game's own readers:
// every profile, the profile list's current profile and the high-score table. Each file's
// 13-byte header is checked first, so a damaged file shows as invalid instead of as the
// default a reader falls back to. Reads a copy when the folder must stay untouched: the
// readers repair what they cannot read.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/files/FileManager.h"
#include "engine/kernel/MessageManager.h"
#include "framework/HighScoresTable.h"
#include "framework/ProfileManagerBase.h"
#include "game/Profile.h"
#include "game/ProfileManager.h"

namespace fs = std::filesystem;

namespace {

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
    if (u32(0) != bytes.size()) {
        return "size";
    }
    if (std::memcmp(&bytes[4], magic, 5) != 0) {
        return "magic";
    }
    return u32(9) == version ? "ok" : "version";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: savedump USER_FOLDER\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    const std::string userFolder = folder.string();
    VarnelEngine::MessageManager log("", "savedump", "savedump", false, false);

    std::string out = "{\n";
    out += "  \"listFile\": " +
           Quoted(CheckHeader(folder / GameFramework::ProfileManagerBase::kListFileName,
                              GameFramework::ProfileManagerBase::kListMagic,
                              GameFramework::ProfileManagerBase::kListVersion)) +
           ",\n";
    out += "  \"profileFiles\": {";
    bool first = true;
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

    Dewdrop::ProfileManager profiles(nullptr, &log, userFolder);
    GameFramework::ProfileBase* current = profiles.GetCurrentProfile();
    out += "  \"current\": " + (current ? Quoted(Utf8(current->GetName())) : "null") + ",\n";
    out += "  \"profiles\": [";
    first = true;
    for (const auto& base : profiles.GetProfiles()) {
        const auto* p = dynamic_cast<const Dewdrop::Profile*>(base.get());
        if (!p) {
            continue;
        }
        std::string lessons;
        for (bool pending : p->lessonPending) {
            lessons += std::string(lessons.empty() ? "" : ", ") + Bool(pending);
        }
        char volumes[96];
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
        if (m.kind != VarnelEngine::MessageKind::Plain) {
            out += std::string(first ? "" : ", ") + Quoted(m.text);
            first = false;
        }
    }
    out += "]\n}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
