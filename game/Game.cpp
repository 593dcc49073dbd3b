#include "game/Game.h"

#include "engine/kernel/EngineParameters.h"

namespace Dewdrop {

Game::Game(const std::string& title, const std::string& maker,
           const GameFramework::LaunchOptions& options)
    : GameBase(title, maker, options) {
    // The whole start-up happens here; if it throws, the base destructor tears down what
    // was built.
    Init();
}

Game::~Game() = default;

void Game::FillEngineParameters(VarnelEngine::EngineParameters& parameters) {
    GameBase::FillEngineParameters(parameters);
    parameters.videoMode = "1024x768x32";
    parameters.iconId = 101;
    if (options.windowed) {
        parameters.fullscreenDefault = false;
        parameters.resetFullscreenOnLoad = true;
    }
}

void Game::RegisterVariables() {
    GameBase::RegisterVariables();
}

}  // namespace Dewdrop
