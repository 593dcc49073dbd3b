#pragma once

#include "framework/GameBase.h"

namespace Dewdrop {

class Game : public GameFramework::GameBase {
public:
    Game(const std::string& title, const std::string& maker,
         const GameFramework::LaunchOptions& options);
    ~Game() override;

    void FillEngineParameters(VarnelEngine::EngineParameters& parameters) override;
    void RegisterVariables() override;
    double GetDefaultMusicVolume() const override { return 0.37; }
    double GetDefaultSoundVolume() const override { return 0.48; }

private:
    int cameraType = 1;
    float cameraValue = 1.0f;
    int musicToggle = 0;
};

}  // namespace Dewdrop
