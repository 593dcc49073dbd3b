#include "framework/GameBase.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/kernel/Engine.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Random.h"
#include "engine/kernel/StringUtils.h"

namespace GameFramework {

using namespace VarnelEngine;

std::string GameBase::DefaultUserFolder(const std::string& maker, const std::string& title) {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    }
    return base + "\\" + maker + "\\" + title;
}

GameBase::GameBase(const std::string& title, const std::string& maker, const LaunchOptions& options)
    : maker(maker), title(title), options(options) {
    registryKey = "SOFTWARE\\" + maker + "\\" + title;
    installPath = GetExecutableFolder();
    userFolder = DefaultUserFolder(maker, title);
    if (options.installPath) {
        installPath = *options.installPath;
    }
    if (options.userFolder) {
        userFolder = *options.userFolder;
    }
}

GameBase::~GameBase() {
    delete engine;
    engine = nullptr;
}

void GameBase::FillEngineParameters(EngineParameters& p) {
    p.applicationName = title;
    p.version = version;
    p.installPath = installPath;
    p.saveConfigOnExit = true;
    p.configName = title;
    p.logEnabled = true;
    p.logReopen = false;
    p.logFolder = userFolder;
    p.logName = title;
    p.configFolder = userFolder;
    p.dataFolderName = "Data";
    p.parentWindow = nullptr;
    p.iconId = 0;
    p.minimizeOnFocusLoss = true;
    p.resetModeOnLoad = false;
    p.videoMode = "800x600x32";
    p.resetFullscreenOnLoad = false;
    p.fullscreenDefault = true;
    p.renderOption = false;
    p.centerWindow = true;
    p.windowX = 0;
    p.windowY = 0;
    p.soundOption = false;
    p.headless = options.headless;
}

void GameBase::Init() {
    EngineParameters parameters;
    FillEngineParameters(parameters);
    engine = new Engine(parameters);
    messageManager = engine->messageManager;

    SetRandomSeed(options.seed ? *options.seed : ClockSeed());

    RegisterVariables();
}

void GameBase::RegisterVariables() {}

void GameBase::ProcessDebugCommands() {}

void GameBase::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        engine->Quit();
    }
}

void GameBase::Frame() {
    // An unattended run ends after its last frame as if the player had quit.
    ++frameCount;
    if (options.frames && frameCount >= *options.frames && !engine->IsQuitting()) {
        engine->Quit();
    }

    engine->Update();
    ProcessDebugCommands();
    engine->EndFrame();
}

}  // namespace GameFramework
