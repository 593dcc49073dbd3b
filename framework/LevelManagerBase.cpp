/*
 * Reads the stage and level catalogue through a TextSource and leaves the records themselves to a
 * derived manager. Load reads the stage count and every stage record from "stages_info.ini" in
 * order, then each stage's own file with its level count and level records. The level records sit
 * in a vector per stage. The query methods after Load work only on those vectors and on each
 * stage's levelCount.
 */
#include "framework/LevelManagerBase.h"

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"

namespace GameFramework {

using VarnelEngine::FileError;

LevelManagerBase::LevelManagerBase(VarnelEngine::MessageManager* log, TextSource source)
    : log(log), source(std::move(source)) {}

LevelManagerBase::~LevelManagerBase() = default;

LevelManagerBase::TextSource LevelManagerBase::FromFiles(VarnelEngine::FileManager& files) {
    // The lambda keeps a reference to files, so the FileManager must outlive the returned source.
    // Every line is joined back with '\n', which also ends the last line.
    return [&files](const std::string& name) {
        std::unique_ptr<VarnelEngine::FileTextual> file = files.OpenTextual(name, false);
        std::string text, line;
        while (file->ReadString(line, false)) {
            text += line;
            text += '\n';
        }
        return text;
    };
}

std::string LevelManagerBase::StageFileName(unsigned stage) const {
    // Stages are counted from 0: stage 0 gives "stage0\levels_info.ini", and Load puts
    // "data\levels\" in front.
    return "stage" + std::to_string(stage) + "\\levels_info.ini";
}

void LevelManagerBase::ReadStageRecord(StageRecordBase& record, LevelManagerFile&) {
    // Load overwrites this count with the one from the stage's own file.
    record.levelCount = 0;
}

void LevelManagerBase::ReadLevelRecord(LevelRecordBase&, LevelManagerFile&) {}

LevelManagerFile LevelManagerBase::OpenFile(const std::string& contentName) const {
    return LevelManagerFile(source(contentName), contentName);
}

int LevelManagerBase::CheckedCount(int value, const std::string& what, const std::string& path) {
    if (value < 0 || value > kMaxCount) {
        throw FileError("Incorrect " + what + " count " + std::to_string(value) + " in \"" + path +
                        "\" file");
    }
    return value;
}

void LevelManagerBase::Load() {
    // Clearing first stops a second Load from appending to the first. After a failure the partly
    // filled vectors are left as they are.
    stages.clear();
    levels.clear();
    try {
        const std::string infoName = "data\\levels\\stages_info.ini";
        LevelManagerFile info = OpenFile(infoName);
        int stageCount = CheckedCount(info.ReadInt(), "stage", infoName);
        if (stageCount == 0) {
            throw FileError("No stages in \"" + infoName + "\" file");
        }
        for (int n = 0; n < stageCount; ++n) {
            // The derived factory returns a raw pointer, and the unique_ptr in stages takes
            // ownership of it.
            stages.emplace_back(CreateStageRecord());
            // Every stage record is read from the same file in turn, so a derived ReadStageRecord
            // must consume exactly its own stage's values or the next record is shifted.
            ReadStageRecord(*stages.back(), info);
        }
        levels.resize(stageCount);
        unsigned total = 0;
        for (int n = 0; n < stageCount; ++n) {
            std::string name = "data\\levels\\" + StageFileName(n);
            LevelManagerFile file = OpenFile(name);
            int levelCount = CheckedCount(file.ReadInt(), "level", name);
            if (levelCount == 0) {
                throw FileError("No levels in \"" + name + "\" file");
            }
            // The stage file's count wins over anything ReadStageRecord set.
            stages[n]->levelCount = static_cast<std::uint32_t>(levelCount);
            for (int i = 0; i < levelCount; ++i) {
                levels[n].emplace_back(CreateLevelRecord());
                LevelRecordBase& record = *levels[n].back();
                record.stage = n;
                record.level = i;
                ReadLevelRecord(record, file);
            }
            total += levelCount;
        }
        if (log) {
            log->Message("\nLevel Manager: Found " + std::to_string(stageCount) + " stages with " +
                         std::to_string(total) + " levels...");
        }
    } catch (const FileError& e) {
        if (log)
            log->Fatal(e.text);
        throw VarnelEngine::FatalError(e.text);
    }
}

unsigned LevelManagerBase::GetLevelCount(unsigned stage) const {
    return stage < stages.size() ? stages[stage]->levelCount : 0;
}

unsigned LevelManagerBase::GetTotalLevelCount() const {
    unsigned total = 0;
    for (const auto& stage : stages)
        total += stage->levelCount;
    return total;
}

const StageRecordBase* LevelManagerBase::GetStageRecord(unsigned stage) const {
    return stage < stages.size() ? stages[stage].get() : nullptr;
}

const LevelRecordBase* LevelManagerBase::GetLevelRecordBase(unsigned stage, unsigned level) const {
    if (stage >= levels.size() || level >= levels[stage].size())
        return nullptr;
    return levels[stage][level].get();
}

bool LevelManagerBase::IsLastOfStage(unsigned stage, unsigned level) const {
    return GetLevelCount(stage) == level + 1;
}

// Stages with no levels after this one do not count, so with counts {2, 0} the level (0, 1) is the
// last of the game.
bool LevelManagerBase::IsLastOfGame(unsigned stage, unsigned level) const {
    if (!IsLastOfStage(stage, level))
        return false;
    for (unsigned s = stage + 1; s < stages.size(); ++s) {
        if (stages[s]->levelCount > 0)
            return false;
    }
    return true;
}

// With counts {3, 0, 2}: (0, 1) gives (0, 2); (0, 2) skips the empty stage 1 and gives (2, 0); (2,
// 1) gives itself.
void LevelManagerBase::NextLevel(unsigned stage, unsigned level, unsigned& nextStage,
                                 unsigned& nextLevel) const {
    nextStage = stage;
    nextLevel = level;
    if (!IsLastOfStage(stage, level)) {
        // A level at or past the stage's count, or any level of a stage that does not exist, is
        // returned unchanged.
        if (level + 1 < GetLevelCount(stage))
            nextLevel = level + 1;
        return;
    }
    for (unsigned s = stage + 1; s < stages.size(); ++s) {
        if (stages[s]->levelCount > 0) {
            nextStage = s;
            nextLevel = 0;
            return;
        }
    }
}

}  // namespace GameFramework
