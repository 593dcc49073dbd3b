#pragma once

#include "framework/DataKeeper.h"

namespace GameFramework {

struct StageRecordBase;
struct LevelRecordBase;

// The data of one level (board, scenery), loaded before the level starts. The game keeps the
// last two alive so the level just left is still loaded while the next one loads.
class GameLogicDataBase : public DataKeeper {
public:
    GameLogicDataBase(const StageRecordBase* stage, const LevelRecordBase* level,
                      VarnelEngine::Engine* engine = nullptr)
        : DataKeeper(engine), stage(stage), level(level) {}
    ~GameLogicDataBase() override = default;

    void Load() override {}

    const StageRecordBase* GetStage() const { return stage; }
    const LevelRecordBase* GetLevel() const { return level; }

protected:
    const StageRecordBase* stage;
    const LevelRecordBase* level;
};

}  // namespace GameFramework
