/*
 * Feeds fuzz bytes to each game and engine reader, either from memory, from a file written into a
 * scratch folder or through a name lookup callback. It then checks what was read against size
 * bounds and value ranges. Check aborts on a broken rule, while the reader's own error type makes
 * the function return false. Scratch makes one folder per process on first use and removes it at
 * exit; each disk-based target overwrites its file there before reading. ReaderTargets maps target
 * names to these functions, so one entry point and the corpus test can pick one.
 */
#pragma once

// One reading pass per input for the pack, text, configuration, board, catalogue, profile,
// profile list, high-score and stage map readers, shared by the fuzz targets and the unit test that
// replays their corpora. Whatever the bytes, each reader must end in its documented error
// or in data that is safe to use; anything else aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/config/Config.h"
#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/files/FileTextual.h"
#include "engine/files/PackFile.h"
#include "engine/kernel/Error.h"
#include "framework/HighScoresTable.h"
#include "framework/ScoreKeeper.h"
#include "game/Board.h"
#include "game/BoardFile.h"
#include "game/BonusManager.h"
#include "game/ItemManager.h"
#include "game/LevelManager.h"
#include "game/MapFile.h"
#include "game/Profile.h"
#include "game/ProfileManager.h"

namespace DewdropFuzz {

inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A private folder for the readers that only read from disk, removed at exit.
class ScratchFolder {
public:
    // mkdtemp needs a writable array ending in six X characters, which it replaces in place. A
    // failure aborts, since no disk-based target can run without the folder.
    ScratchFolder() {
        char pattern[] = "/tmp/dewdrop_fuzz_XXXXXX";
        const char* made = mkdtemp(pattern);
        Check(made != nullptr);
        path = made;
        // The profiles subfolder is where DecodeProfile and the profile list reader look for their
        // files.
        std::filesystem::create_directories(path + "/profiles");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal at exit from throwing out of the
        // destructor.
        std::filesystem::remove_all(path, ignored);
    }
    void Put(const std::string& name, const std::uint8_t* data, std::size_t size) const {
        // trunc matters because the same name is reused for every input: without it, a longer
        // earlier input would leave its tail behind.
        std::ofstream out(path + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string path;
};

inline const ScratchFolder& Scratch() {
    // A function-local static makes the folder on the first call and destroys it at program exit,
    // once for all inputs.
    static ScratchFolder folder;
    return folder;
}

inline std::unique_ptr<VarnelEngine::FileBinary> MemoryFile(const std::uint8_t* data,
                                                            std::size_t size,
                                                            const std::string& name) {
    // The size is cast to int; every caller caps its input at 1 MiB or less before calling, so the
    // cast cannot overflow.
    return std::make_unique<VarnelEngine::FileBinary>(data, nullptr, name, false, false, true,
                                                      static_cast<int>(size));
}

inline bool DecodePack(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return false;
    }
    // PackFile takes a path, so the bytes go to disk first.
    Scratch().Put("fuzz.pak", data, size);
    try {
        VarnelEngine::PackFile pack(Scratch().path + "/fuzz.pak", nullptr);
        for (const auto& [name, extent] : pack.GetEntries()) {
            int entrySize = -1;
            try {
                // An entry whose size cannot be told, through a false result or a FileError, is
                // skipped without failing the input.
                if (!pack.GetSize(name, entrySize)) {
                    continue;
                }
            } catch (const VarnelEngine::FileError&) {
                continue;
            }
            // No entry can be larger than the whole pack, so a bigger size means the reader
            // believed a damaged header.
            Check(entrySize >= 0 && static_cast<std::size_t>(entrySize) <= size);
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entrySize) + 1);
            Check(pack.Read(name, bytes.data()));
        }
        std::vector<std::string> names;
        pack.List("", "*", names);
    } catch (const VarnelEngine::Error&) {
        return false;
    }
    return true;
}

// The first byte chooses the mode: word or line, narrow or wide, with numbers or without.
inline bool DecodeText(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) {
        return false;
    }
    // The mode byte is taken off the text. Bit 2 picks wide lines; otherwise bit 1 is the flag
    // passed to ReadString. Bit 4 adds an int and a float read after each item. Example: mode 5
    // reads narrow items with the flag set, plus the two numbers after each.
    const unsigned mode = data[0];
    ++data;
    --size;
    try {
        VarnelEngine::FileTextual text(nullptr, MemoryFile(data, size, "fuzz\\text.txt"), false);
        std::size_t reads = 0;
        for (;;) {
            bool more = false;
            if (mode & 2) {
                std::u16string line;
                more = text.ReadWideString(line);
            } else {
                std::string item;
                more = text.ReadString(item, (mode & 1) != 0);
            }
            if (!more) {
                break;
            }
            // Every successful read consumes at least one byte.
            Check(++reads <= size + 1);
            if (mode & 4) {
                text.ReadInt();
                text.ReadFloat();
            }
        }
        Check(text.IsAtEnd() || reads <= size + 1);
    } catch (const VarnelEngine::FileError&) {
        return false;
    }
    return true;
}

inline bool DecodeConfig(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return false;
    }
    // The file manager and the configuration both point at the scratch folder, so Load reads the
    // file written below.
    VarnelEngine::FileManager files("Data", nullptr, Scratch().path);
    VarnelEngine::Config config("800x600x32", "fuzz", nullptr, &files, Scratch().path, false, false,
                                false);
    std::string path = config.GetPath();
    // The path the configuration reports may hold backslashes; they become slashes so ofstream can
    // open it as a POSIX path.
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    config.Load();
    int width = 0;
    int height = 0;
    config.GetVideoModeSize(width, height);
    // Whatever the file says, the video mode size that comes back must be positive.
    Check(width > 0 && height > 0);
    std::vector<std::string> names;
    config.ListNames(names);
    for (const std::string& name : names) {
        config.GetValueText(name);
    }
    return true;
}

inline bool DecodeBoard(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 22)) {
        return false;
    }
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        const Dewdrop::BoardLayout layout = Dewdrop::BoardFile::Parse(bytes, "fuzz.blf", nullptr);
        Check(!layout.cells.empty());
        // Each cell comes from one fixed-size record, so the cells can never need more bytes than
        // the input has.
        Check(layout.cells.size() * Dewdrop::BoardFile::kRecordSize <= size);
        for (const Dewdrop::CellRecord& cell : layout.cells) {
            // Cell types are limited to 0, 1 and 2.
            Check(cell.type >= 0 && cell.type <= 2);
        }
        // Writing the parsed layout back must work too, before and whether or not it validates.
        Dewdrop::BoardFile::Write(layout);
        try {
            Dewdrop::BoardFile::Validate(layout, "fuzz.blf");
        } catch (const VarnelEngine::FileError&) {
            // Refused as the game refuses it; the board below must survive it all the same.
        }
        // The layout goes straight into a board: coordinates and sizes are untrusted too.
        GameFramework::ScoreKeeper score;
        Dewdrop::BonusManager bonuses;
        Dewdrop::ItemManager items(bonuses, 5.5f);
        // Three frames at 60 frames per second with empty input run the board's construction and
        // first updates on the unvalidated layout.
        Dewdrop::Board board(layout, 5, score, bonuses, items, nullptr, false, 1.0f, nullptr);
        for (int frame = 0; frame < 3; ++frame) {
            board.Update(Dewdrop::BoardInput{}, 1.0f / 60.0f);
            items.Update(1.0f / 60.0f);
        }
    } catch (const VarnelEngine::FileError&) {
        return false;
    }
    return true;
}

// Parts separated by zero bytes: the stage list first, then the stage files in order, then
// the board weight file every level gets.
inline bool DecodeCatalogue(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return false;
    }
    // Starting with one empty part means an input with no zero byte is all stage list, and each
    // zero byte opens a new part. Example: the bytes a, 0, b, 0, c give the parts a, b and c.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            parts.emplace_back();
        } else {
            parts.back().push_back(static_cast<char>(data[i]));
        }
    }
    std::size_t nextStage = 1;
    auto source = [&](const std::string& name) -> std::string {
        if (name == "data\\levels\\stages_info.ini") {
            return parts[0];
        }
        // Every board weight request gets the last part, or the text "1" when the input had no
        // zero byte.
        if (name.rfind("data\\boards\\", 0) == 0) {
            return parts.size() > 1 ? parts.back() : std::string("1");
        }
        // Any other name takes the next unread part, in request order. Once the parts run out, the
        // request fails as a missing file would.
        if (nextStage < parts.size()) {
            return parts[nextStage++];
        }
        throw VarnelEngine::FileError("Failed to open \"" + name + "\" file");
    };
    // The manager reads the catalogue as it is made; a damaged one is a fatal error.
    std::unique_ptr<Dewdrop::LevelManager> made;
    try {
        // Only FatalError is caught here; any other exception leaves the function and ends the
        // fuzz run as a crash.
        made = std::make_unique<Dewdrop::LevelManager>(nullptr, source);
    } catch (const VarnelEngine::FatalError&) {
        return false;
    }
    const Dewdrop::LevelManager& levels = *made;
    unsigned total = 0;
    for (unsigned stage = 0; stage < levels.GetStageCount(); ++stage) {
        total += levels.GetLevelCount(stage);
        for (unsigned level = 0; level < levels.GetLevelCount(stage); ++level) {
            Check(levels.GetLevelRecordBase(stage, level) != nullptr);
        }
    }
    // The per-stage counts summed in the loop must match the manager's own total.
    Check(total == levels.GetTotalLevelCount());
    return true;
}

inline bool DecodeProfile(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return false;
    }
    Scratch().Put("profiles/fuzz.prf", data, size);
    // The profile reads from the profiles subfolder, where the input was just written.
    Dewdrop::Profile profile(nullptr, Scratch().path);
    try {
        profile.Load("fuzz.prf");
    } catch (const VarnelEngine::Error&) {
        // A refused profile must keep no level records from a partial read.
        Check(profile.GetLevelRecords().empty());
        return false;
    }
    // What was read is written back as it came.
    VarnelEngine::FileBinary out(nullptr, nullptr, Scratch().path + "/profiles/copy.prf", true,
                                 false, false, 0);
    profile.WriteBody(out);
    return true;
}

inline bool DecodeProfileList(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return false;
    }
    Scratch().Put("profiles.pmf", data, size);
    Dewdrop::ProfileManager manager(nullptr, nullptr, Scratch().path);
    // The list can never hold more records than there are input bytes; the result is true when at
    // least one record was read.
    Check(manager.GetListRecords().size() <= size);
    return !manager.GetListRecords().empty();
}

inline bool DecodeHighScores(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return false;
    }
    Scratch().Put(GameFramework::HighScoresTable::kFileName, data, size);
    VarnelEngine::FileManager files("Data", nullptr, Scratch().path);
    GameFramework::HighScoresTable table(Scratch().path, &files, nullptr);
    // The table reads its file in its constructor, so a non-empty table counts as a successful
    // read.
    const bool read = !table.GetEntries().empty();
    Check(table.GetEntries().size() <= table.GetCapacity());
    // Adding a score must keep the table within its capacity, even when the file was full.
    table.AddEntry(1000, u"fuzz");
    Check(table.GetEntries().size() <= table.GetCapacity());
    return read;
}

inline bool DecodeMap(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return false;
    }
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        const std::vector<Dewdrop::MapMarkRecord> marks =
            Dewdrop::MapFile::Parse(bytes, "fuzz.gmf");
        // Same bound as boards: one fixed-size record per mark.
        Check(marks.size() * Dewdrop::MapFile::kRecordSize <= size);
        unsigned stage = 0;
        for (const Dewdrop::MapMarkRecord& mark : marks) {
            Check(mark.kind <= Dewdrop::MapMarkRecord::Path);
            // Stages only grow along the path, one check point at a time.
            Check(mark.stage == stage || mark.stage == stage + 1);
            // The first mark must be on stage 0 or 1. Example: stages 0, 0, 1, 2 pass, while 0, 2
            // aborts.
            stage = mark.stage;
            // Every kind up to Path must have a model name.
            Check(!Dewdrop::MapFile::ModelName(mark.kind, true).empty());
        }
    } catch (const VarnelEngine::FileError&) {
        return false;
    }
    return true;
}

// The targets by name, for the fuzz programs and the corpus test.
inline const std::map<std::string, std::function<bool(const std::uint8_t*, std::size_t)>>&
ReaderTargets() {
    // Built once on the first call; its keys are the values DEWDROP_FUZZ_READER can take in
    // fuzz_reader.cpp.
    static const std::map<std::string, std::function<bool(const std::uint8_t*, std::size_t)>>
        targets = {
            {"pack", DecodePack},
            {"text", DecodeText},
            {"config", DecodeConfig},
            {"board", DecodeBoard},
            {"catalogue", DecodeCatalogue},
            {"profile", DecodeProfile},
            {"profile_list", DecodeProfileList},
            {"high_scores", DecodeHighScores},
            {"map", DecodeMap},
        };
    return targets;
}

}  // namespace DewdropFuzz
