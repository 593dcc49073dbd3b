/*
 * Reads the level catalogue through the base class. Each level block supplies the name, colour
 * count, environment and energy factor, and the camera name is derived from the level name. The
 * energy factor is then checked, and the progress weight is read from the board's own file. The
 * stage helpers sum those weights over a stage's levels.
 */
#include "game/LevelManager.h"

#include <cmath>

#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"

namespace Dewdrop {

LevelManager::LevelManager(VarnelEngine::MessageManager* log, TextSource source)
    : LevelManagerBase(log, std::move(source)) {
    // Inside this constructor the object is already a LevelManager, so the virtual reads made by
    // Load reach these overrides.
    Load();
}

std::string LevelManager::StageFileName(unsigned stage) const {
    return "stage" + std::to_string(stage) + ".ini";
}

void LevelManager::ReadLevelRecord(GameFramework::LevelRecordBase& base,
                                   GameFramework::LevelManagerFile& file) {
    LevelRecord& record = static_cast<LevelRecord&>(base);
    record.name = file.ReadText();
    record.colorCount = file.ReadInt();
    // A level named x uses the camera x_camera.
    record.cameraName = record.name + "_camera";
    record.environmentName = file.ReadText();
    record.energyFactor = file.ReadFloat();
    CheckRecord(record, file.GetPath());
    // A missing or unreadable weight file is logged as fatal and rethrown as FatalError.
    try {
        GameFramework::LevelManagerFile weight = OpenFile("data\\boards\\" + record.name + ".ini");
        record.progressWeight = weight.ReadInt();
    } catch (const VarnelEngine::FileError& e) {
        if (log)
            log->Fatal(e.text);
        throw VarnelEngine::FatalError(e.text);
    }
}

void LevelManager::CheckRecord(const LevelRecord& record, const std::string& path) const {
    // A colour count out of range has its logged default in the board; the energy has none.
    if (std::isfinite(record.energyFactor) && record.energyFactor >= 0.0f &&
        record.energyFactor <= kMaxEnergyFactor) {
        return;
    }
    const std::string text = "Level \"" + record.name + "\" in \"" + path +
                             "\" file has an incorrect energy factor " +
                             std::to_string(record.energyFactor);
    if (log)
        log->Fatal(text);
    throw VarnelEngine::FatalError(text);
}

int LevelManager::GetStageWeight(unsigned stage) const {
    int sum = 0;
    for (unsigned i = 0; i < GetLevelCount(stage); ++i) {
        sum += GetLevelRecord(stage, i)->progressWeight;
    }
    return sum;
}

int LevelManager::GetStageWeightUpTo(unsigned stage, unsigned level) const {
    int sum = 0;
    // A level index beyond the stage's level count sums the whole stage.
    for (unsigned i = 0; i < GetLevelCount(stage) && i <= level; ++i) {
        sum += GetLevelRecord(stage, i)->progressWeight;
    }
    return sum;
}

float LevelManager::GetStageFraction(unsigned stage, unsigned level) const {
    int total = GetStageWeight(stage);
    if (total <= 0)
        return 1.0f;
    // With weights 2, 3 and 5, level 1 gives 5 / 10 = 0.5.
    return static_cast<float>(GetStageWeightUpTo(stage, level)) / static_cast<float>(total);
}

}  // namespace Dewdrop
