#pragma once

#include <memory>
#include <string>

#include "engine/kernel/EngineParameters.h"
#include "framework/LaunchOptions.h"
#include "framework/RegistryStore.h"

union SDL_Event;

namespace VarnelEngine {
class Engine;
class MessageManager;
class FileManager;
class TimerManager;
class Config;
class Window;
class RenderSystem;
class LightManager;
class SoundManager;
}  // namespace VarnelEngine

namespace GameFramework {

class LanguageManager;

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
    virtual void ResetRenderDevice();
    bool IsWindowActive() const;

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

    RegistryStore registry;

    VarnelEngine::Engine* engine = nullptr;
    VarnelEngine::MessageManager* messageManager = nullptr;
    VarnelEngine::FileManager* fileManager = nullptr;
    VarnelEngine::TimerManager* timerManager = nullptr;
    VarnelEngine::Config* config = nullptr;
    VarnelEngine::Window* window = nullptr;
    VarnelEngine::RenderSystem* renderSystem = nullptr;
    VarnelEngine::LightManager* lightManager = nullptr;
    VarnelEngine::SoundManager* soundManager = nullptr;

    LanguageManager* languageManager = nullptr;

    bool statisticsShown = false;
    bool paused = false;
    bool savedTimerPaused = false;
    int videoModeCountdown = 0;
    long frameCount = 0;
};

}  // namespace GameFramework
