#include "framework/GameBase.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/config/Config.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Random.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/SoundManager.h"
#include "framework/LanguageManager.h"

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
    : maker(maker),
      title(title),
      registryKey("SOFTWARE\\" + maker + "\\" + title),
      options(options),
      registry(registryKey) {
    // The command line stands in for the per-installation values.
    if (options.installPath) {
        registry.SetOverride("InstallPath", *options.installPath);
    }
    if (options.language) {
        registry.SetOverride("Language", *options.language);
    }
    version = registry.GetVersion();
    installPath = registry.GetInstallPath();
    userFolder = options.userFolder ? *options.userFolder : DefaultUserFolder(maker, title);
}

GameBase::~GameBase() {
    delete languageManager;
    languageManager = nullptr;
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
    p.fixedFrameTime = options.fixedFrameTime.value_or(0.0f);
}

void GameBase::Init() {
    EngineParameters parameters;
    FillEngineParameters(parameters);
    engine = new Engine(parameters);
    messageManager = engine->messageManager;
    fileManager = engine->fileManager;
    timerManager = engine->timerManager;
    config = engine->config;
    window = engine->window;
    renderSystem = engine->renderSystem;
    lightManager = engine->lightManager;
    soundManager = engine->soundManager;
    FileManager::ProtectFolder(userFolder);

    SetRandomSeed(options.seed ? *options.seed : ClockSeed());

    languageManager = new LanguageManager(registryKey, fileManager, &registry);
    RegisterVariables();
}

void GameBase::RegisterVariables() {
    config->Register("d_get_used_video_memory_size", ConfigType::Command, "", false, nullptr,
                     false);
    config->Register("d_get_manages_occupation", ConfigType::Command, "", false, nullptr, false);
    config->Register("d_get_loaded_textures", ConfigType::Command, "", false, nullptr, false);
    config->Register("d_show_statistics", ConfigType::Bool, "0", true, &statisticsShown, false);
    config->Register("g_update_video_mode", ConfigType::Command, "", false, nullptr, false);
}

void GameBase::ResetRenderDevice() {
    renderSystem->Reset(3);
}

bool GameBase::IsWindowActive() const {
    return window->HasFocus() || !engine->parameters.minimizeOnFocusLoss;
}

void GameBase::ProcessDebugCommands() {}

void GameBase::HandleEvent(const SDL_Event& event) {
    window->HandleEvent(event);
}

void GameBase::Frame() {
    // An unattended run ends after its last frame as if the player had quit.
    ++frameCount;
    if (options.frames && frameCount >= *options.frames && !engine->IsQuitting()) {
        engine->Quit();
    }

    if (!IsWindowActive() && !options.frames) {
        window->Update();
        renderSystem->Refresh();
        timerManager->Update();
        if (soundManager) {
            soundManager->Update(true);
        }
        paused = true;
        SDL_Delay(100);
        return;
    }
    paused = false;

    if (!config->IsReady("g_update_video_mode")) {
        renderSystem->CheckVideoMode();
        config->SetReady("g_update_video_mode", true);
    }
    if (renderSystem->NeedsReset()) {
        ResetRenderDevice();
    }

    engine->Update();
    ProcessDebugCommands();
    engine->EndFrame();

    if (!config->IsReady("v_window_change_mode")) {
        if (++videoModeCountdown >= 2) {
            videoModeCountdown = 0;
            config->SetReady("v_window_change_mode", true);
            config->SetReady("g_update_video_mode", false);
        }
    }
}

}  // namespace GameFramework
