#pragma once

namespace GameFramework {

struct StageRecordBase;
struct LevelRecordBase;

// The data of one level (board, scenery), loaded before the level starts. The game keeps the
// last two alive so the level just left is still loaded while the next one loads.
class GameLogicDataBase {
public:
    GameLogicDataBase(const StageRecordBase* stage, const LevelRecordBase* level)
        : stage(stage), level(level) {}
    virtual ~GameLogicDataBase() = default;

    GameLogicDataBase(const GameLogicDataBase&) = delete;
    GameLogicDataBase& operator=(const GameLogicDataBase&) = delete;

    const StageRecordBase* GetStage() const { return stage; }
    const LevelRecordBase* GetLevel() const { return level; }

protected:
    const StageRecordBase* stage;
    const LevelRecordBase* level;
};

}  // namespace GameFramework
