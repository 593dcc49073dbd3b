#pragma once

#include "game/LevelRecord.h"

namespace Dewdrop {

// The game's catalogue: "data\levels\stage<n>.ini" files of four-value level blocks and a
// progress weight per board in "data\boards\<name>.ini". Loaded at construction.
class LevelManager : public GameFramework::LevelManagerBase {
public:
    LevelManager(VarnelEngine::MessageManager* log, TextSource source);
    ~LevelManager() override = default;

    std::string StageFileName(unsigned stage) const override;
    GameFramework::StageRecordBase* CreateStageRecord() override { return new StageRecord; }
    GameFramework::LevelRecordBase* CreateLevelRecord() override { return new LevelRecord; }
    void ReadLevelRecord(GameFramework::LevelRecordBase& record,
                         GameFramework::LevelManagerFile& file) override;

    const LevelRecord* GetLevelRecord(unsigned stage, unsigned level) const {
        return static_cast<const LevelRecord*>(GetLevelRecordBase(stage, level));
    }
    int GetStageWeight(unsigned stage) const;
    // Levels 0..level of the stage, inclusive.
    int GetStageWeightUpTo(unsigned stage, unsigned level) const;
    // The stage bar after the level: weight up to it over the stage's weight; 1 for a stage
    // without weight.
    float GetStageFraction(unsigned stage, unsigned level) const;

    // Far beyond any level's energy, yet small enough that the energy stays an int.
    static constexpr float kMaxEnergyFactor = 100.0f;

private:
    // A level the game cannot play sensibly is fatal, naming its file.
    void CheckRecord(const LevelRecord& record, const std::string& path) const;
};

}  // namespace Dewdrop
