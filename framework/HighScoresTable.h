#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VarnelEngine {
class FileManager;
class MessageManager;
}  // namespace VarnelEngine

namespace GameFramework {

struct HighScoreEntry {
    std::u16string name;
    std::uint32_t score = 0;
    std::uint32_t serial = 0;
};

// The ten best final scores of all profiles, kept in "high_scores_table.hsf" in the user's
// folder. Higher scores first; equal scores keep the older entry first.
class HighScoresTable {
public:
    static constexpr const char* kFileName = "high_scores_table.hsf";
    static constexpr const char* kMagic = "GFHSF";
    static constexpr std::uint32_t kVersion = 100;

    // Reads the table; a missing or damaged file silently becomes an empty table on disk.
    HighScoresTable(const std::string& userFolder, VarnelEngine::FileManager* files,
                    VarnelEngine::MessageManager* log);
    virtual ~HighScoresTable() = default;

    // The new entry, or null when it did not make it into the table. Valid until the next
    // addition. The table is saved either way; a failed save is logged and the
    // table stays in memory.
    const HighScoreEntry* AddEntry(std::uint32_t score, const std::u16string& name);
    const std::vector<HighScoreEntry>& GetEntries() const { return entries; }
    std::uint32_t GetNextSerial() const { return nextSerial; }
    std::size_t GetCapacity() const { return capacity; }
    const std::string& GetPath() const { return path; }

private:
    void Load();
    void Save();

    VarnelEngine::FileManager* files;
    VarnelEngine::MessageManager* log;
    std::size_t capacity = 10;
    std::vector<HighScoreEntry> entries;
    std::string userFolder;
    std::string path;
    std::uint32_t nextSerial = 0;
};

}  // namespace GameFramework
