#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/LevelManagerFile.h"

namespace VarnelEngine {
class FileManager;
class MessageManager;
}  // namespace VarnelEngine

namespace GameFramework {

struct StageRecordBase {
    virtual ~StageRecordBase() = default;
    std::uint32_t levelCount = 0;
};

struct LevelRecordBase {
    virtual ~LevelRecordBase() = default;
    std::uint32_t stage = 0;
    std::uint32_t level = 0;
};

// The catalogue of stages and levels. The derived manager supplies the records and reads
// them; the base knows the files and the order in which they are read.
class LevelManagerBase {
public:
    // Gives the whole text of a content file ("data\levels\stages_info.ini"); throws
    // FileError when it cannot.
    using TextSource = std::function<std::string(const std::string& contentName)>;

    static constexpr int kMaxCount = 10000;

    // Texts read through the file manager (packs included, any byte-order mark).
    static TextSource FromFiles(VarnelEngine::FileManager& files);

    LevelManagerBase(VarnelEngine::MessageManager* log, TextSource source);
    virtual ~LevelManagerBase();

    LevelManagerBase(const LevelManagerBase&) = delete;
    LevelManagerBase& operator=(const LevelManagerBase&) = delete;

    // Reads the catalogue; any file error is reported fatally.
    virtual void Load();
    virtual std::string StageFileName(unsigned stage) const;
    virtual StageRecordBase* CreateStageRecord() = 0;
    virtual LevelRecordBase* CreateLevelRecord() = 0;
    virtual void ReadStageRecord(StageRecordBase& record, LevelManagerFile& file);
    virtual void ReadLevelRecord(LevelRecordBase& record, LevelManagerFile& file);

    unsigned GetStageCount() const { return static_cast<unsigned>(stages.size()); }
    unsigned GetLevelCount(unsigned stage) const;
    unsigned GetTotalLevelCount() const;
    const StageRecordBase* GetStageRecord(unsigned stage) const;
    const LevelRecordBase* GetLevelRecordBase(unsigned stage, unsigned level) const;
    bool IsLastOfStage(unsigned stage, unsigned level) const;
    bool IsLastOfGame(unsigned stage, unsigned level) const;
    // The following level; stages without levels are skipped; the last level gives itself.
    void NextLevel(unsigned stage, unsigned level, unsigned& nextStage, unsigned& nextLevel) const;

protected:
    LevelManagerFile OpenFile(const std::string& contentName) const;
    // Counts are untrusted: negative or absurd ones are file errors.
    static int CheckedCount(int value, const std::string& what, const std::string& path);

    VarnelEngine::MessageManager* log;
    TextSource source;
    std::vector<std::unique_ptr<StageRecordBase>> stages;
    std::vector<std::vector<std::unique_ptr<LevelRecordBase>>> levels;
};

}  // namespace GameFramework
