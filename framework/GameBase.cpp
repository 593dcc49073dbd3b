/*
 * Builds and runs the game's framework. The constructor settles the version, install path and user
 * folder from the registry wrapper and the launch options. Init creates the engine, caches its
 * services, loads language, fonts, texts and sounds, creates the managers and the first two
 * screens, and shows the logos; CreateWindows makes the remaining screens through the factory
 * methods. Frame runs once per frame: it handles focus loss, pending configuration commands and
 * device resets, updates the engine, lets HandleWindowResults act on screen results in three
 * passes, then updates every screen and the game logic. The destructor deletes all owned objects,
 * the engine last.
 */
#include "framework/GameBase.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/files/FileManager.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageBox.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Random.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Timer.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "engine/sound/SoundFileReader.h"
#include "engine/sound/SoundManager.h"
#include "framework/FontTableLoader.h"
#include "framework/GUIContinueGameLogicWindowBase.h"
#include "framework/GUIDeleteProfileWindowBase.h"
#include "framework/GUIExitWindowBase.h"
#include "framework/GUIGameCompleteWindowBase.h"
#include "framework/GUIGameLoadingWindowBase.h"
#include "framework/GUIGameLogicGameExitWindowBase.h"
#include "framework/GUIGameLogicLoadingWindowBase.h"
#include "framework/GUIGameLogicMenuExitWindowBase.h"
#include "framework/GUIGameLogicMenuWindowBase.h"
#include "framework/GUIGameLogicPauseWindowBase.h"
#include "framework/GUIGameLogicWindowBase.h"
#include "framework/GUIGameOverWindowBase.h"
#include "framework/GUIHelpWindowBase.h"
#include "framework/GUIHighScoresWindowBase.h"
#include "framework/GUILevelCompleteWindowBase.h"
#include "framework/GUILogosWindowBase.h"
#include "framework/GUIMainMenuWindowBase.h"
#include "framework/GUINewProfileWindowBase.h"
#include "framework/GUIOptionsWindowBase.h"
#include "framework/GUIProfileNameConflictWindowBase.h"
#include "framework/GUIProfilesWindowBase.h"
#include "framework/GUIRenameProfileWindowBase.h"
#include "framework/GUIStageCompleteWindowBase.h"
#include "framework/GUIStartGameLogicWindowBase.h"
#include "framework/GUIWelcomeWindowBase.h"
#include "framework/GameDataBase.h"
#include "framework/GameLogicBase.h"
#include "framework/GameLogicDataBase.h"
#include "framework/HighScoresTable.h"
#include "framework/LanguageManager.h"
#include "framework/LevelManagerBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundBank.h"

namespace GameFramework {

using namespace VarnelEngine;

namespace {

// Deletes an owned object and nulls the member, so a second Destroy of the same member deletes
// nothing.
template <typename T>
void Destroy(T*& object) {
    delete object;
    object = nullptr;
}

}  // namespace

std::string GameBase::DefaultUserFolder(const std::string& maker, const std::string& title) {
    std::string base;
    // An unset, empty or relative XDG_DATA_HOME is ignored, as the XDG base directory rules
    // require an absolute path; then the home folder is tried.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (std::string home = VarnelEngine::GetHomeFolder(); !home.empty()) {
        // With a home of /home/u and no usable XDG_DATA_HOME, the base becomes
        // /home/u/.local/share.
        base = home + "/.local/share";
    } else {
        // Without a home the saves would land at the filesystem's root.
        throw VarnelEngine::FatalError(
            "No home folder: HOME is not set and the user has no home in the password "
            "database. Set HOME or XDG_DATA_HOME, or start with --user-folder DIR");
    }
    // The maker and title folders are appended to the base, so each game gets its own folder.
    return base + "\\" + maker + "\\" + title;
}

// The registry wrapper is built from registryKey, so registryKey must be declared before registry
// in the class for this initialiser list to see a built string.
GameBase::GameBase(const std::string& title, const std::string& maker, const LaunchOptions& options)
    : maker(maker),
      title(title),
      registryKey("SOFTWARE\\" + maker + "\\" + title),
      options(options),
      registry(registryKey) {
    // The command line stands in for the per-installation values.
    if (options.installPath) {
        // The overrides are set before GetVersion and GetInstallPath below read them, so a
        // command-line install path is the one used.
        registry.SetOverride("InstallPath", *options.installPath);
    }
    if (options.language) {
        registry.SetOverride("Language", *options.language);
    }
    version = registry.GetVersion();
    installPath = registry.GetInstallPath();
    // An explicit user folder skips DefaultUserFolder, and so its fatal error when no home folder
    // exists.
    userFolder = options.userFolder ? *options.userFolder : DefaultUserFolder(maker, title);
}

// Game logic and screens go first, then managers and data; the engine goes last, after every
// object that was handed pointers to its services.
GameBase::~GameBase() {
    Destroy(gameLogic);
    Destroy(levelCompleteWindow);
    Destroy(stageCompleteWindow);
    Destroy(gameCompleteWindow);
    Destroy(gameOverWindow);
    Destroy(gameLogicGameExitWindow);
    Destroy(gameLogicMenuExitWindow);
    Destroy(gameLogicMenuWindow);
    Destroy(gameLogicPauseWindow);
    Destroy(gameLogicWindow);
    Destroy(helpWindow);
    Destroy(optionsWindow);
    Destroy(highScoresWindow);
    Destroy(continueGameLogicWindow);
    Destroy(startGameLogicWindow);
    Destroy(profileNameConflictWindow);
    Destroy(profilesWindow);
    Destroy(newProfileWindow);
    Destroy(renameProfileWindow);
    Destroy(deleteProfileWindow);
    Destroy(mainMenuWindow);
    Destroy(exitWindow);
    Destroy(welcomeWindow);
    Destroy(gameLogicLoadingWindow);
    Destroy(gameLoadingWindow);
    Destroy(logosWindow);
    Destroy(highScores);
    Destroy(profileManager);
    Destroy(levelManager);
    Destroy(gameData);
    Destroy(levelData);
    Destroy(previousLevelData);
    Destroy(languageManager);
    Destroy(soundBank);
    Destroy(engine);
}

// Fixed engine defaults: log and configuration go to the user folder, the window opens centred in
// the 800x600x32 mode, fullscreen by default, and minimises on focus loss; headless and frame time
// come from the launch options.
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
    // A frame time of 0 is passed when the launch options ask for no fixed frame time.
    p.fixedFrameTime = options.fixedFrameTime.value_or(0.0f);
}

void GameBase::Init() {
    EngineParameters parameters;
    FillEngineParameters(parameters);
    // Everything below needs the engine, so it is created before any other object.
    engine = new Engine(parameters);
    // The services are cached so the rest of the game reaches them without going through engine.
    messageManager = engine->messageManager;
    fileManager = engine->fileManager;
    timerManager = engine->timerManager;
    config = engine->config;
    window = engine->window;
    renderSystem = engine->renderSystem;
    lightManager = engine->lightManager;
    soundManager = engine->soundManager;
    // The user folder is protected before the writability check, so the warning reflects the
    // folder as the game will use it.
    FileManager::ProtectFolder(userFolder);
    WarnIfUserFolderUnwritable();

    // A seed from the launch options makes runs repeatable; without one the clock seeds the
    // generator.
    SetRandomSeed(options.seed ? *options.seed : ClockSeed());

    // RegisterVariables binds languageSetting, which the override just below reads, so it must run
    // first.
    RegisterVariables();
    // The language chosen in the options wins over the registry's; the command line over both.
    if (!options.language && !languageSetting.empty()) {
        registry.SetOverride("Language", languageSetting);
    }
    // The language manager is created after the language override, and fonts and texts below need
    // its language code, so this order is required.
    languageManager = new LanguageManager(registryKey, fileManager, &registry);
    // Fonts come before the console, which takes the console font LoadFonts stores.
    LoadFonts();
    LoadTexts();
    // The GUI works on an 800 x 600 virtual screen.
    engine->guiManager->GetCamera()->width = 800.0f;
    engine->guiManager->GetCamera()->height = 600.0f;
    // Shipped runs have no console; the launch option asks for one.
    if (options.console) {
        CreateConsole();
    }
    // The console pointer is taken from the engine whether or not CreateConsole ran.
    console = engine->console;

    // The sound bank must exist before LoadGUISounds, which applies its sound volume.
    soundBank = new SoundBank(config, soundManager, timerManager,
                              static_cast<float>(GetDefaultMusicVolume()),
                              static_cast<float>(GetDefaultSoundVolume()));

    levelManager = CreateLevelManager();
    profileManager = CreateProfileManager();
    // Profile positions are clamped to the level list only when both managers were created.
    if (levelManager && profileManager) {
        profileManager->ClampPositions(*levelManager);
    }
    highScores = new HighScoresTable(userFolder, fileManager, messageManager);
    gameData = CreateGameData();
    // Only the logos and game loading screens are made here; CreateWindows creates the others.
    CreateCursor();
    logosWindow = CreateLogosWindow();
    gameLoadingWindow = CreateGameLoadingWindow();

    LoadGUISounds();
    LoadSounds();

    // The logos screen is the first one shown; a null factory result leaves nothing shown.
    if (logosWindow) {
        logosWindow->Show();
    }
}

// An empty problem text means the folder can be written, and no warning is given.
void GameBase::WarnIfUserFolderUnwritable() {
    const std::string problem = FileManager::CheckWritableFolder(userFolder);
    if (problem.empty()) {
        return;
    }
    // Said once, at the start; the game is still playable, it only cannot keep anything.
    const std::string text = "The user folder \"" + userFolder + "\" cannot be written (" +
                             problem + "): progress, settings and high scores will not be saved";
    messageManager->Error(text);
    VarnelEngine::ShowWarningBox(title, text, options.ShowMessageBoxes());
}

// Command variables are triggers: a command is pending while it is not ready, and Frame or
// ProcessDebugCommands mark it ready once they have acted on it.
void GameBase::RegisterVariables() {
    config->Register("d_get_used_video_memory_size", ConfigType::Command, "", false, nullptr,
                     false);
    config->Register("d_get_manages_occupation", ConfigType::Command, "", false, nullptr, false);
    config->Register("d_get_loaded_textures", ConfigType::Command, "", false, nullptr, false);
    // These two variables are bound to members, so the configuration writes statisticsShown and
    // languageSetting directly.
    config->Register("d_show_statistics", ConfigType::Bool, "0", true, &statisticsShown, false);
    config->Register("g_update_video_mode", ConfigType::Command, "", false, nullptr, false);
    config->Register("g_language", ConfigType::String, "", true, &languageSetting, false);
    config->Register("g_update_language", ConfigType::Command, "", false, nullptr, false);
}

// Nothing happens without a language manager, with an empty setting, or when the setting already
// names the current language.
void GameBase::SwitchLanguage() {
    if (!languageManager || languageSetting.empty() ||
        languageSetting == languageManager->GetCode()) {
        return;
    }
    // A failed switch keeps the current language and texts, and only logs an error.
    if (!languageManager->SetLanguage(languageSetting)) {
        messageManager->Error("No language \"" + languageSetting + "\" to switch to");
        return;
    }
    messageManager->Message("Language switched to \"" + languageManager->GetCode() + "\"");
    // Every font table names the same fonts, which hold the glyphs of all six languages:
    // only the texts change.
    LoadTexts();
    // OnLanguageChanged runs after the new texts are loaded, so it sees them.
    OnLanguageChanged();
}

// Fonts, texts and the console arrive with the GUI toolkit.
void GameBase::LoadFonts() {
    // The font table loader fills the GUI font manager and returns the font used by the console.
    VarnelEngine::GUIFontManager* fonts = engine->guiManager->GetFontManager();
    consoleFont =
        FontTableLoader(messageManager, fileManager, fonts).Load(languageManager->GetCode());
    // Without a single font no text can be shown, not even the way out of the first window.
    if (fonts->GetFontCount() == 0) {
        // Fatal is raised when not even one font loaded, since then no text at all could be shown.
        messageManager->Fatal("No font could be loaded from \"" +
                              languageManager->FontTablePath(languageManager->GetCode()) +
                              "\" file: the game cannot show any text");
    }
}

void GameBase::LoadTexts() {
    // Only the shared text file is loaded here.
    LoadTextFile("common");
}

void GameBase::LoadTextFile(const std::string& name) {
    // For name common the path is ui\texts\<language code>\common.ini under the data folder.
    engine->guiManager->GetTextManager()->LoadFile(FileManager::MakeDataPath(
        "ui\\texts\\" + languageManager->GetCode() + "\\" + name + ".ini"));
}
void GameBase::CreateConsole() {
    const ShaderDescriptor background =
        ShaderDescriptor::MakeTextureDescriptor("ui\\console\\console.jpg", "32bit");
    // The console uses consoleFont, so LoadFonts must have run before this.
    console = engine->CreateConsole(engine->GetWindowTitle(), &background, consoleFont, "~", 0.95f,
                                    308, 1000);
}
void GameBase::LoadSounds() {}

std::string GameBase::GetSoundPath(const std::string& folder, const std::string& name) const {
    // The path handed to ChooseFile ends with a dot and carries no extension.
    return VarnelEngine::SoundFileReader::ChooseFile(fileManager,
                                                     "audio\\" + folder + "\\" + name + ".");
}

void GameBase::LoadGUISounds() {
    GUISoundManager* sounds = engine->guiManager->GetSoundManager();
    const std::string select = GetSoundPath("menu", "button_select_0");
    const std::string click = GetSoundPath("menu", "button_click");
    // Hover 0 alternates between two sounds; the pairs 2/3 ... 10/11 are the other
    // controls' hover and press.
    sounds->AddSound(0, select);
    sounds->AddSound(0, GetSoundPath("menu", "button_select_1"));
    sounds->AddSound(1, click);
    // Even ids 2, 4, 6, 8 and 10 get the hover sound; odd ids 3 to 11 get the click below.
    for (int id = 2; id <= 10; id += 2) {
        sounds->AddSound(id, select);
    }
    for (int id = 3; id <= 11; id += 2) {
        sounds->AddSound(id, click);
    }
    // Id 12 is the sound of typing into an edit box.
    sounds->AddSound(12, GetSoundPath("menu", "edit_box_print"));
    if (soundBank) {
        // Re-applying the bank's current sound volume covers the GUI sounds added just above.
        soundBank->SetSoundVolume(soundBank->GetSoundVolume());
    }
}

// Each factory may return null; Windows, ClearWindowResults and UpdateWindows skip null screens.
void GameBase::CreateWindows() {
    gameLogicLoadingWindow = CreateGameLogicLoadingWindow();
    welcomeWindow = CreateWelcomeWindow();
    exitWindow = CreateExitWindow();
    mainMenuWindow = CreateMainMenuWindow();
    profilesWindow = CreateProfilesWindow();
    newProfileWindow = CreateNewProfileWindow();
    renameProfileWindow = CreateRenameProfileWindow();
    deleteProfileWindow = CreateDeleteProfileWindow();
    profileNameConflictWindow = CreateProfileNameConflictWindow();
    startGameLogicWindow = CreateStartGameLogicWindow();
    continueGameLogicWindow = CreateContinueGameLogicWindow();
    highScoresWindow = CreateHighScoresWindow();
    optionsWindow = CreateOptionsWindow();
    helpWindow = CreateHelpWindow();
    gameLogicWindow = CreateGameLogicWindow();
    gameLogicPauseWindow = CreateGameLogicPauseWindow();
    gameLogicMenuWindow = CreateGameLogicMenuWindow();
    gameLogicMenuExitWindow = CreateGameLogicMenuExitWindow();
    gameLogicGameExitWindow = CreateGameLogicGameExitWindow();
    levelCompleteWindow = CreateLevelCompleteWindow();
    stageCompleteWindow = CreateStageCompleteWindow();
    gameCompleteWindow = CreateGameCompleteWindow();
    gameOverWindow = CreateGameOverWindow();
}

GameLogicDataBase* GameBase::CreateGameLogicData(const StageRecordBase* stage,
                                                 const LevelRecordBase* level) {
    // The base game logic data takes the stage and level records as given.
    return new GameLogicDataBase(stage, level);
}

std::vector<GUIScreenWindowBase*> GameBase::Windows() const {
    // A fixed order, nulls included; UpdateWindows updates the screens in this order.
    return {logosWindow,
            gameLoadingWindow,
            gameLogicLoadingWindow,
            welcomeWindow,
            exitWindow,
            mainMenuWindow,
            profilesWindow,
            newProfileWindow,
            renameProfileWindow,
            deleteProfileWindow,
            profileNameConflictWindow,
            startGameLogicWindow,
            continueGameLogicWindow,
            highScoresWindow,
            optionsWindow,
            helpWindow,
            gameLogicWindow,
            gameLogicPauseWindow,
            gameLogicMenuWindow,
            gameLogicMenuExitWindow,
            gameLogicGameExitWindow,
            levelCompleteWindow,
            stageCompleteWindow,
            gameCompleteWindow,
            gameOverWindow};
}

void GameBase::ClearWindowResults() {
    // When passStarted is false, every screen's result is cleared.
    if (!passStarted) {
        for (GUIScreenWindowBase* w : Windows()) {
            if (w) {
                w->ClearResult();
            }
        }
    }
    // Only what the pass has seen: a window shown during the pass may already have reported,
    // and that result is acted on in the next pass (or the next frame after the third).
    for (auto& [w, seen] : passResults) {
        if (w->GetResult() == seen) {
            w->ClearResult();
        }
    }
    // The record is emptied and passStarted reset so the next pass starts fresh.
    passResults.clear();
    passStarted = false;
    if (gameLogic) {
        // The game logic's state change flag is cleared along with the window results.
        gameLogic->ClearStateChanged();
    }
}

void GameBase::UpdateWindows() {
    // Every screen is updated whether shown or not; the game logic is updated after the screens.
    for (GUIScreenWindowBase* w : Windows()) {
        if (w) {
            w->Update();
        }
    }
    if (gameLogic) {
        gameLogic->Update();
    }
}

void GameBase::ResetRenderDevice() {
    renderSystem->Reset(3);
}

bool GameBase::IsWindowActive() const {
    // When minimising on focus loss is off, the game counts as active even without focus.
    return window->HasFocus() || !engine->parameters.minimizeOnFocusLoss;
}

// Returns true once per request: a pending command is marked ready when taken, so it is not acted
// on again until set pending anew.
bool GameBase::TakeCommand(const std::string& name) {
    if (config->IsReady(name)) {
        return false;
    }
    config->SetReady(name, true);
    return true;
}

// The figures go to the log, whose frame messages the console shows.
void GameBase::ProcessDebugCommands() {
    ShaderManager* shaders = engine->shaderManager;
    TextureManager* textures = shaders ? shaders->GetTextureManager() : nullptr;
    // Taking the command consumes it even when there is no texture manager to report on.
    if (TakeCommand("d_get_used_video_memory_size") && textures) {
        // Bytes are divided by 2^20; for example 3145728 bytes prints as 3.00 Mb.
        const double megabytes = double(textures->TotalVideoBytes()) / double(1u << 20);
        char text[64];
        // snprintf is bounded by the 64-byte buffer, which truncates longer text.
        std::snprintf(text, sizeof text, "Video Memory Used: %.2f Mb", megabytes);
        messageManager->Message(text);
    }
    if (TakeCommand("d_get_manages_occupation")) {
        auto count = [this](const char* what, std::size_t n) {
            messageManager->Message(std::string(what) + " count: " + std::to_string(n));
        };
        // A missing manager reports a count of 0 instead of being skipped.
        count("Shader users", shaders ? shaders->GetUserCount() : 0);
        count("Shaders", shaders ? shaders->GetShaderCount() : 0);
        count("Textures", textures ? textures->GetTextures().size() : 0);
        count("Models", engine->modelManager ? engine->modelManager->GetModels().GetCount() : 0);
        count("Sounds", soundManager ? soundManager->GetSoundCount() : 0);
    }
    if (TakeCommand("d_get_loaded_textures") && textures) {
        std::size_t index = 0;
        // Textures are numbered from 0 in the manager's iteration order.
        for (const auto& [key, texture] : textures->GetTextures()) {
            messageManager->Message("Texture " + std::to_string(index++) + ": " +
                                    texture->GetName());
        }
    }
}

void GameBase::StartMenuMusic() {
    // All channels fade out at rate 1 before track 0 starts on channel 0 with fade-in rate 0.5.
    StopAllMusic(1.0f);
    PlayMusic(0, 0.5f, 0);
}

void GameBase::PlayMusic(int channel, float fadeInRate, int track) {
    // Without a sound bank the music helpers do nothing.
    if (soundBank) {
        soundBank->PlayTrack(channel, fadeInRate, track);
    }
}

void GameBase::StopAllMusic(float fadeOutRate) {
    if (soundBank) {
        soundBank->StopAllChannels(fadeOutRate);
    }
}

void GameBase::PauseAllMusic(bool pause, float rate, bool fade) {
    if (soundBank) {
        soundBank->PauseAllChannels(pause, rate, fade);
    }
}

void GameBase::Frame() {
    // An unattended run ends after its last frame as if the player had quit.
    ++frameCount;
    // With frames set to N, Quit is asked on the Nth frame; IsQuitting keeps it from being asked
    // again, and the frame still runs to its end.
    if (options.frames && frameCount >= *options.frames && !engine->IsQuitting()) {
        engine->Quit();
    }

    // Unattended runs have no focus to lose.
    if (!IsWindowActive() && !options.frames) {
        // goOn stays false unless a running level has just been paused, in which case this frame
        // runs fully so the pause window appears.
        bool goOn = false;
        if (gameLogic && !paused) {
            if (gameLogic->GetState() == GameLogicBase::Playing) {
                // A running level is paused as if the player had asked; the pause window
                // stays after the focus returns.
                gameLogic->SetState(GameLogicBase::Paused);
                // The game logic window is made inactive while the pause window covers it.
                if (gameLogicWindow) {
                    gameLogicWindow->SetActive(false);
                }
                if (gameLogicPauseWindow) {
                    gameLogicPauseWindow->Show();
                }
                // savedTimerPaused is set true so the level timer stays paused under the pause
                // window when focus returns.
                savedTimerPaused = true;
                PauseAllMusic(true, 0.0f, false);
                paused = true;
                goOn = true;
            } else if (Timer* timer = gameLogic->GetLevelTimer()) {
                // Outside play the timer's own paused state is saved, to be restored when focus
                // returns.
                savedTimerPaused = timer->IsPaused();
                timer->SetPaused(true);
            }
        }
        // An idle frame keeps window messages, presentation, timers and streamed sound going, runs
        // no engine update or screens, pauses music once, and sleeps 100 ms before returning.
        if (!goOn) {
            window->Update();
            renderSystem->Refresh();
            timerManager->Update();
            if (soundManager) {
                soundManager->Update(true);
            }
            if (!paused) {
                PauseAllMusic(true, 0.0f, false);
                paused = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return;
        }
    } else if (paused) {
        // On regaining focus music fades back in at rate 0.5 and the level timer gets its saved
        // paused state back.
        PauseAllMusic(false, 0.5f, true);
        if (gameLogic && gameLogic->GetLevelTimer()) {
            gameLogic->GetLevelTimer()->SetPaused(savedTimerPaused);
        }
        paused = false;
    }

    // A pending video mode request is checked and then marked done.
    if (!config->IsReady("g_update_video_mode")) {
        renderSystem->CheckVideoMode();
        config->SetReady("g_update_video_mode", true);
    }
    if (!config->IsReady("g_update_language")) {
        // The request is marked done before switching, so it is consumed even when SwitchLanguage
        // returns early.
        config->SetReady("g_update_language", true);
        SwitchLanguage();
    }
    if (renderSystem->NeedsReset()) {
        // Music is paused during the device reset and fades back in afterwards.
        PauseAllMusic(true, 0.0f, false);
        ResetRenderDevice();
        PauseAllMusic(false, 0.5f, true);
        // A key or button still held from before the reset (Alt+Enter, the button that asked
        // for the new mode) must not act again in the new mode.
        engine->controls->inputBlocked = true;
    }

    // The engine updates before results are handled, so this frame's input and timers are current.
    engine->Update();
    ProcessDebugCommands();
    if (soundBank) {
        soundBank->Update();
    }
    // Three rounds let a chain of results be handled in one frame, such as a screen reporting and
    // the screen it opens reporting at once; anything still pending after the third waits for the
    // next frame.
    for (int pass = 0; pass < 3; ++pass) {
        HandleWindowResults();
        ClearWindowResults();
    }
    // Screens update after result handling, so results they set now are acted on in the next
    // frame.
    UpdateWindows();
    UpdateCursor();
    engine->EndFrame();

    // A pending window mode change is counted over two frame ends, then marked done and turned
    // into a video mode request, checked at the start of the following frame.
    if (!config->IsReady("v_window_change_mode")) {
        if (++videoModeCountdown >= 2) {
            videoModeCountdown = 0;
            config->SetReady("v_window_change_mode", true);
            config->SetReady("g_update_video_mode", false);
        }
    }
}

}  // namespace GameFramework
