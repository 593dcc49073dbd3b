#pragma once

#include <string>

#include "engine/kernel/EngineParameters.h"
#include "framework/LaunchOptions.h"

union SDL_Event;

namespace VarnelEngine {
class Engine;
class MessageManager;
}  // namespace VarnelEngine

namespace GameFramework {

// Turns the engine into a program: builds the engine and every game-layer service, runs one
// frame per idle pass of the message loop and reacts to what the screens report.
class GameBase {
public:
    GameBase(const std::string& title, const std::string& maker, const LaunchOptions& options);
    virtual ~GameBase();

    GameBase(const GameBase&) = delete;
    GameBase& operator=(const GameBase&) = delete;

    virtual void Frame();
    virtual void Init();
    virtual void FillEngineParameters(VarnelEngine::EngineParameters& parameters);
    virtual void RegisterVariables();
    virtual void ProcessDebugCommands();
    virtual double GetDefaultMusicVolume() const { return 1.0; }
    virtual double GetDefaultSoundVolume() const { return 1.0; }

    // One window message, dispatched by the loader's loop.
    virtual void HandleEvent(const SDL_Event& event);

    VarnelEngine::Engine* GetEngine() const { return engine; }
    const std::string& GetUserFolder() const { return userFolder; }
    const std::string& GetInstallPath() const { return installPath; }
    int GetVersion() const { return version; }
    long GetFrameCount() const { return frameCount; }

    // The per-user data folder + "\" + maker + "\" + title.
    static std::string DefaultUserFolder(const std::string& maker, const std::string& title);

protected:
    std::string maker;
    std::string title;
    int version = 100;
    std::string registryKey;
    std::string installPath;
    std::string userFolder;
    LaunchOptions options;

    VarnelEngine::Engine* engine = nullptr;
    VarnelEngine::MessageManager* messageManager = nullptr;

    bool statisticsShown = false;
    bool paused = false;
    bool savedTimerPaused = false;
    int videoModeCountdown = 0;
    long frameCount = 0;
};

}  // namespace GameFramework
