#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/kernel/EngineParameters.h"
#include "engine/kernel/FrameLimiter.h"

namespace VarnelEngine {

class MessageManager;
class FileManager;
class TimerManager;
class Config;
class Window;
class RenderSystem;
class CameraManager;
class LightManager;
class ShaderManager;
class ModelManager;
class SpriteGroupManager;
class ParticleSystemManager;
class Controls;
class ScreenCapture;
class SoundSystem;
class SoundManager;
class GUIManager;
class Console;
class ShaderDescriptor;

// Owns every engine service, creates them in a fixed order and destroys them in reverse.
// It has no loop of its own: the game object calls Update and EndFrame once per frame.
class Engine {
public:
    explicit Engine(const EngineParameters& parameters);
    virtual ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void Update();
    // Draws the frame and presents it.
    void EndFrame();
    // Draws the frame without presenting it: the window's back buffer holds it until then,
    // for reading it back.
    void Render();
    void Quit();
    bool IsQuitting() const;
    std::string GetWindowTitle() const;
    static std::string WindowTitle(const std::string& applicationName, int version);
    // The developer console; the engine runs it each frame and deletes it first.
    Console* CreateConsole(const std::string& title, const ShaderDescriptor* background, int fontId,
                           const std::string& consoleKey, float alpha, float size, float speed);

    // Tests watch the creation and destruction order through this ("+name" / "-name").
    static void SetLifecycleObserver(std::function<void(std::string_view)> observer);

    EngineParameters parameters;
    MessageManager* messageManager = nullptr;
    FileManager* fileManager = nullptr;
    TimerManager* timerManager = nullptr;
    Config* config = nullptr;
    Window* window = nullptr;
    RenderSystem* renderSystem = nullptr;
    CameraManager* cameraManager = nullptr;
    LightManager* lightManager = nullptr;
    ShaderManager* shaderManager = nullptr;  // owns the texture manager
    ModelManager* modelManager = nullptr;
    SpriteGroupManager* spriteGroupManager = nullptr;
    ParticleSystemManager* particleSystemManager = nullptr;
    ScreenCapture* screenCapture = nullptr;
    Controls* controls = nullptr;
    SoundSystem* soundSystem = nullptr;    // absent when no sound device could be opened
    SoundManager* soundManager = nullptr;  // likewise
    GUIManager* guiManager = nullptr;
    Console* console = nullptr;   // absent until CreateConsole
    bool comInitialized = false;  // no COM on this platform

private:
    void Build();
    void TearDown();
    void BuildSound();
    static void Notify(std::string_view event);

    int maxFramesPerSecond = 60;  // "v_max_fps": 0 = unlimited
    FrameLimiter frameLimiter;
};

}  // namespace VarnelEngine
