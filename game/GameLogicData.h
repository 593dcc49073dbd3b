#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/GameLogicDataBase.h"
#include "game/BoardFile.h"

namespace Dewdrop {

struct LevelRecord;

// One decor model of the level's environment with its three flags, in file order.
struct EnvironmentModel {
    std::string name;
    std::uint8_t lit = 1;                  // f0: 0 draws without lighting
    std::uint8_t backdrop = 0;             // f1: drawn first, behind everything
    std::uint8_t randomStart = 0;          // f2: the loop starts at a random frame
    VarnelEngine::Model* model = nullptr;  // unlisted; the level places copies of it
};

// The five values of a level's camera file: heights and offsets at tilt 0 and 1, distance.
using CameraValues = std::array<float, 5>;

// Everything one level reads from disk, loaded in the background before the level starts:
// the board's cell records, the environment's decor models and the camera file.
class GameLogicData : public GameFramework::GameLogicDataBase {
public:
    GameLogicData(VarnelEngine::Engine* engine, const GameFramework::StageRecordBase* stage,
                  const LevelRecord* level);
    ~GameLogicData() override;

    // A missing or broken board or environment file is fatal; a missing camera file is
    // logged and gives zeros.
    void Load() override;

    bool IsLoaded() const { return loaded; }
    const LevelRecord* GetLevelRecord() const;
    const BoardLayout& GetLayout() const { return layout; }
    const std::vector<EnvironmentModel>& GetEnvironment() const { return environment; }
    const CameraValues& GetCameraValues() const { return cameraValues; }

    static std::string EnvironmentFileName(const std::string& environmentName);
    static std::string EnvironmentModelName(const std::string& environmentName,
                                            const std::string& name);
    static std::string CameraFileName(const std::string& cameraName);

private:
    void LoadEnvironment(const std::string& environmentName);
    void LoadCamera(const std::string& cameraName);

    BoardLayout layout;
    std::vector<EnvironmentModel> environment;
    CameraValues cameraValues{};
    bool loaded = false;
};

}  // namespace Dewdrop
