/*
 * Creates the engine's services in Build, each after the services it is handed, and announces each
 * one to the lifecycle observer as "+name". TearDown deletes them in reverse with "-name" and
 * nulls every pointer, so it can run after a partial build and again later without harm. Each
 * frame, Update advances config, timers, window, input, GUI and console, then drops the frame's
 * messages; EndFrame draws, presents and paces the frame. Quitting is kept as the config's "exit"
 * ready flag, and sound is optional.
 */
#include "engine/kernel/Engine.h"

#include <SDL.h>

#include "engine/config/Config.h"
#include "engine/config/Console.h"
#include "engine/config/Controls_SDL.h"
#include "engine/files/FileManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Random.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/RenderSystem_Null.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteGroupManager.h"
#include "engine/render/TextureManager.h"
#include "engine/render/gl/RenderSystem_GL.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/al/SoundSystem_AL.h"

namespace VarnelEngine {

namespace {
// The largest window side the window systems accept.
constexpr int kMaxWindowSide = 16384;

// A single observer for the whole process, made on first use and shared by every engine.
std::function<void(std::string_view)>& Observer() {
    static std::function<void(std::string_view)> observer;
    return observer;
}

// Deletes and nulls the pointer, so a second call does nothing. It reports "-name" only when
// something was really deleted, so removal events pair with the "+name" events of creation.
template <typename T>
void Release(T*& object, std::string_view name) {
    if (object) {
        delete object;
        object = nullptr;
        if (Observer()) {
            Observer()(std::string("-").append(name));
        }
    }
}
}  // namespace

void Engine::SetLifecycleObserver(std::function<void(std::string_view)> observer) {
    Observer() = std::move(observer);
}

void Engine::Notify(std::string_view event) {
    if (Observer()) {
        Observer()(event);
    }
}

// An empty application name also overwrites the caller's version with 67.
Engine::Engine(const EngineParameters& params) : parameters(params) {
    if (parameters.applicationName.empty()) {
        parameters.applicationName = "Varnel Engine";
        parameters.version = 67;
    }
    // A throwing constructor never runs the destructor, so TearDown here frees whatever Build had
    // made before the failure, and the exception is then passed on.
    try {
        Build();
    } catch (...) {
        TearDown();
        throw;
    }
}

// The config is saved before TearDown deletes it, and only if it was built at all.
Engine::~Engine() {
    if (config && parameters.saveConfigOnExit) {
        config->Save();
    }
    TearDown();
}

// The order is fixed: each service takes pointers to services made before it, and TearDown relies
// on the reverse of this order.
void Engine::Build() {
    const EngineParameters& p = parameters;
    messageManager =
        new MessageManager(p.logFolder, p.logName, p.applicationName, p.logEnabled, p.logReopen);
    Notify("+MessageManager");

    fileManager = new FileManager(p.dataFolderName, messageManager, p.installPath);
    Notify("+FileManager");

    timerManager = new TimerManager(p.fixedFrameTime);
    Notify("+TimerManager");

    config = new Config(p.videoMode, p.configName, messageManager, fileManager, p.configFolder,
                        p.resetModeOnLoad, p.resetFullscreenOnLoad, p.fullscreenDefault);
    Notify("+Config");
    // Registered before Load so that a saved "v_max_fps" lands in maxFramesPerSecond.
    config->Register("v_max_fps", ConfigType::Integer, "60", true, &maxFramesPerSecond, false);
    config->Load();
    int width = 640;
    int height = 480;
    config->GetVideoModeSize(width, height);
    // The window only has to exist until the render system picks a supported mode; a size
    // no window system accepts ("99999x99999") must not stop the start.
    if (width > kMaxWindowSide || height > kMaxWindowSide) {
        // Only the size from the default "v_mode" is used; its bit depth is discarded.
        int defaultBits = 0;
        Config::ParseVideoMode(config->GetDefault("v_mode"), width, height, defaultBits);
    }

    if (p.headless) {
        // The hint must be set before the Window is created so that the window opens on the dummy
        // driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    } else if (!Window::HasDisplay()) {
        // Fatal throws FatalError, so the constructor tears down the services built so far.
        messageManager->Fatal(
            "No display: neither DISPLAY nor WAYLAND_DISPLAY is set. Start the game from a "
            "desktop session, or without one under xvfb-run (xvfb-run -a dewdrop --windowed)");
    }
    window = new Window(messageManager, config, GetWindowTitle(), p.parentWindow, p.iconId,
                        p.minimizeOnFocusLoss, static_cast<unsigned>(width),
                        static_cast<unsigned>(height), config->GetBool("v_fullscreen"),
                        p.centerWindow, p.windowX, p.windowY);
    Notify("+Window");

    // A window without OpenGL gets the null render backend, just as a headless run does.
    if (p.headless || !window->IsOpenGL()) {
        renderSystem = new RenderSystem_Null(window, messageManager, config, p.renderOption);
    } else {
        renderSystem = new RenderSystem_GL(window, messageManager, config, p.renderOption);
    }
    Notify("+RenderSystem");

    cameraManager = new CameraManager(messageManager, window, renderSystem);
    Notify("+CameraManager");
    lightManager = new LightManager(renderSystem, messageManager);
    Notify("+LightManager");
    shaderManager = new ShaderManager(messageManager, fileManager, timerManager, renderSystem);
    Notify("+ShaderManager");
    modelManager = new ModelManager(messageManager, fileManager, timerManager, renderSystem,
                                    cameraManager, lightManager, shaderManager);
    Notify("+ModelManager");
    spriteGroupManager = new SpriteGroupManager(messageManager, cameraManager, modelManager);
    Notify("+SpriteGroupManager");
    particleSystemManager =
        new ParticleSystemManager(messageManager, fileManager, timerManager, spriteGroupManager);
    Notify("+ParticleSystemManager");

    screenCapture = new ScreenCapture(messageManager, fileManager, config, window, renderSystem,
                                      p.configFolder);
    Notify("+ScreenCapture");
    controls = new Controls_SDL(config, timerManager, messageManager, window);
    Notify("+Controls");

    // Sound comes before the GUI manager, which is handed soundManager even when that is null.
    BuildSound();

    guiManager = new GUIManager(cameraManager, messageManager, fileManager, window, timerManager,
                                shaderManager, modelManager, controls, soundManager);
    Notify("+GUIManager");

    SetRandomSeed(ClockSeed());
}

// Catch order matters: FatalError derives from Error, so it has to be caught first to reach the
// game loader. Any other Error frees whichever of the two sound objects exists and leaves both
// null, which Render checks for.
void Engine::BuildSound() {
    // No sound device is no error: the game then runs silent.
    try {
        soundSystem =
            new SoundSystem_AL(messageManager, fileManager, config, window, parameters.soundOption);
        Notify("+SoundSystem");
        soundManager = new SoundManager(fileManager, soundSystem, messageManager);
        Notify("+SoundManager");
    } catch (const FatalError&) {
        throw;
    } catch (const Error&) {
        Release(soundManager, "SoundManager");
        Release(soundSystem, "SoundSystem");
    }
}

// The console is released first because it was made last and uses the GUI manager, controls and
// config.
void Engine::TearDown() {
    Release(console, "Console");
    Release(guiManager, "GUIManager");
    Release(soundManager, "SoundManager");
    Release(soundSystem, "SoundSystem");
    Release(controls, "Controls");
    Release(screenCapture, "ScreenCapture");
    Release(particleSystemManager, "ParticleSystemManager");
    Release(spriteGroupManager, "SpriteGroupManager");
    Release(modelManager, "ModelManager");
    Release(shaderManager, "ShaderManager");
    Release(lightManager, "LightManager");
    Release(cameraManager, "CameraManager");
    Release(renderSystem, "RenderSystem");
    Release(window, "Window");
    Release(config, "Config");
    Release(timerManager, "TimerManager");
    Release(fileManager, "FileManager");
    Release(messageManager, "MessageManager");
}

// Input and GUI are updated after the window, and the frame's messages are cleared last, after
// everything else this frame could log.
void Engine::Update() {
    config->Update();
    timerManager->Update();
    window->Update();
    controls->Update();
    guiManager->Update();
    if (console) {
        console->Update();
    }
    messageManager->ClearFrameMessages();
}

void Engine::Render() {
    renderSystem->Refresh();
    cameraManager->Update();
    particleSystemManager->Update();
    spriteGroupManager->Update();
    guiManager->Render();
    lightManager->Update();
    shaderManager->Update();
    modelManager->Render();
    // Both sound objects may be null when no sound device opened.
    if (soundSystem) {
        soundSystem->Refresh();
    }
    if (soundManager) {
        soundManager->Update(true);
    }
}

// Steps run in this order: draw, evict idle textures, note the screenshot key, capture the back
// buffer, present, sleep, then end the config frame.
void Engine::EndFrame() {
    Render();
    // Textures nobody has drawn for a while give back their memory; they are read again
    // from their files when drawn next.
    shaderManager->GetTextureManager()->EndFrame();
    if (controls->WasKeyPressed("PRINTSCRN")) {
        // The screenshot request is marked the same way Quit marks "exit", through SetReady with
        // false.
        config->SetReady("sc_take_screenshot", false);
    }
    controls->EndFrame();
    // Captured before it is presented: a window's back buffer is undefined after that.
    screenCapture->Update();
    if (renderSystem->IsReady()) {
        renderSystem->SwapBuffers();
    }
    // Deterministic unattended runs go as fast as they can.
    if (parameters.fixedFrameTime <= 0.0f) {
        // A "v_max_fps" of 0 or less makes Wait return at once without sleeping.
        frameLimiter.Wait(maxFramesPerSecond);
    }
    config->EndFrame();
    if (IsQuitting()) {
        messageManager->Message("\nExiting...\n");
    }
}

void Engine::Quit() {
    config->SetReady("exit", false);
}

bool Engine::IsQuitting() const {
    return !config->IsReady("exit");
}

// Only the first call builds a console; later calls return it and ignore their arguments.
Console* Engine::CreateConsole(const std::string& title, const ShaderDescriptor* background,
                               int fontId, const std::string& consoleKey, float alpha, float size,
                               float speed) {
    if (!console) {
        console =
            new Console(timerManager, messageManager, config, controls, shaderManager, guiManager,
                        title, background, fontId, consoleKey, alpha, size, speed);
        Notify("+Console");
    }
    return console;
}

std::string Engine::WindowTitle(const std::string& applicationName, int version) {
    // Version 205 splits into 205 / 100 = 2 and 205 % 100 = 5. The second part goes through
    // IntToText with 2.
    return applicationName + " " + IntToText(version / 100) + "." + IntToText(version % 100, 2);
}

std::string Engine::GetWindowTitle() const {
    return WindowTitle(parameters.applicationName, parameters.version);
}

}  // namespace VarnelEngine
