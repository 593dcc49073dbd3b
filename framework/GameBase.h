#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/kernel/EngineParameters.h"
#include "framework/LaunchOptions.h"
#include "framework/RegistryStore.h"
#include "framework/WindowResult.h"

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
class Console;
}  // namespace VarnelEngine

namespace GameFramework {

class LanguageManager;
class SoundBank;
class LevelManagerBase;
class ProfileManagerBase;
class ProfileBase;
class HighScoresTable;
class GameDataBase;
class GameLogicDataBase;
class GameLogicBase;
struct StageRecordBase;
struct LevelRecordBase;
class GUIScreenWindowBase;
class GUILogosWindowBase;
class GUIGameLoadingWindowBase;
class GUIGameLogicLoadingWindowBase;
class GUIWelcomeWindowBase;
class GUIExitWindowBase;
class GUIMainMenuWindowBase;
class GUIProfilesWindowBase;
class GUINewProfileWindowBase;
class GUIRenameProfileWindowBase;
class GUIDeleteProfileWindowBase;
class GUIProfileNameConflictWindowBase;
class GUIStartGameLogicWindowBase;
class GUIContinueGameLogicWindowBase;
class GUIHighScoresWindowBase;
class GUIOptionsWindowBase;
class GUIHelpWindowBase;
class GUIGameLogicWindowBase;
class GUIGameLogicPauseWindowBase;
class GUIGameLogicMenuWindowBase;
class GUIGameLogicMenuExitWindowBase;
class GUIGameLogicGameExitWindowBase;
class GUILevelCompleteWindowBase;
class GUIStageCompleteWindowBase;
class GUIGameCompleteWindowBase;
class GUIGameOverWindowBase;
enum class HighScoresOrigin;

// A level designated by (stage, level), both from 0, ordered by stage, then level.
struct LevelPosition {
    unsigned stage = 0;
    unsigned level = 0;
    friend bool operator==(const LevelPosition&, const LevelPosition&) = default;
    friend bool operator<(const LevelPosition& a, const LevelPosition& b) {
        return a.stage != b.stage ? a.stage < b.stage : a.level < b.level;
    }
};

// Turns the engine into a program: builds the engine and every game-layer service, runs one
// frame per idle pass of the message loop and reacts to what the screens report.
//
// The factory slots create nothing by default: a game object that leaves one out simply runs
// without that service or screen (every handler skips absent windows).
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
    virtual void LoadFonts();
    virtual void LoadTexts();
    // "ui\texts\" + language folder + "\" + name + ".ini" into the GUI's text manager.
    void LoadTextFile(const std::string& name);
    virtual void CreateConsole();
    // The controls' click and hover sounds into the GUI's sound registry, at the current
    // sound volume; Init runs it just before LoadSounds.
    void LoadGUISounds();
    // "audio\" + folder + "\" + name + ".wav" when that file exists, else ".ogg".
    std::string GetSoundPath(const std::string& folder, const std::string& name) const;
    virtual void LoadSounds();
    virtual void CreateWindows();
    virtual LevelManagerBase* CreateLevelManager() { return nullptr; }
    virtual ProfileManagerBase* CreateProfileManager() { return nullptr; }
    virtual GameDataBase* CreateGameData() { return nullptr; }
    virtual void CreateCursor() {}
    virtual GUILogosWindowBase* CreateLogosWindow() { return nullptr; }
    virtual GUIGameLoadingWindowBase* CreateGameLoadingWindow() { return nullptr; }
    virtual GUIGameLogicLoadingWindowBase* CreateGameLogicLoadingWindow() { return nullptr; }
    virtual GUIWelcomeWindowBase* CreateWelcomeWindow() { return nullptr; }
    virtual GUIExitWindowBase* CreateExitWindow() { return nullptr; }
    virtual GUIMainMenuWindowBase* CreateMainMenuWindow() { return nullptr; }
    virtual GUIProfilesWindowBase* CreateProfilesWindow() { return nullptr; }
    virtual GUINewProfileWindowBase* CreateNewProfileWindow() { return nullptr; }
    virtual GUIRenameProfileWindowBase* CreateRenameProfileWindow() { return nullptr; }
    virtual GUIDeleteProfileWindowBase* CreateDeleteProfileWindow() { return nullptr; }
    virtual GUIProfileNameConflictWindowBase* CreateProfileNameConflictWindow() { return nullptr; }
    virtual GUIStartGameLogicWindowBase* CreateStartGameLogicWindow() { return nullptr; }
    virtual GUIContinueGameLogicWindowBase* CreateContinueGameLogicWindow() { return nullptr; }
    virtual GUIHighScoresWindowBase* CreateHighScoresWindow() { return nullptr; }
    virtual GUIOptionsWindowBase* CreateOptionsWindow() { return nullptr; }
    virtual GUIHelpWindowBase* CreateHelpWindow() { return nullptr; }
    virtual GUIGameLogicWindowBase* CreateGameLogicWindow() { return nullptr; }
    virtual GUIGameLogicPauseWindowBase* CreateGameLogicPauseWindow() { return nullptr; }
    virtual GUIGameLogicMenuWindowBase* CreateGameLogicMenuWindow() { return nullptr; }
    virtual GUIGameLogicMenuExitWindowBase* CreateGameLogicMenuExitWindow() { return nullptr; }
    virtual GUIGameLogicGameExitWindowBase* CreateGameLogicGameExitWindow() { return nullptr; }
    virtual GUILevelCompleteWindowBase* CreateLevelCompleteWindow() { return nullptr; }
    virtual GUIStageCompleteWindowBase* CreateStageCompleteWindow() { return nullptr; }
    virtual GUIGameCompleteWindowBase* CreateGameCompleteWindow() { return nullptr; }
    virtual GUIGameOverWindowBase* CreateGameOverWindow() { return nullptr; }
    virtual GameLogicDataBase* CreateGameLogicData(const StageRecordBase* stage,
                                                   const LevelRecordBase* level);
    virtual GameLogicBase* CreateGameLogic(const StageRecordBase* stage,
                                           const LevelRecordBase* level, int carriedValue) {
        (void)stage, (void)level, (void)carriedValue;
        return nullptr;
    }
    virtual void ProcessDebugCommands();
    // True once per firing of a command, which it re-arms.
    bool TakeCommand(const std::string& name);
    // The player chose another language ("g_language"): its texts replace the current ones at
    // once, then the game refreshes what it built from them.
    void SwitchLanguage();
    virtual void OnLanguageChanged() {}
    virtual double GetDefaultMusicVolume() const { return 1.0; }
    virtual double GetDefaultSoundVolume() const { return 1.0; }
    virtual void ResetRenderDevice();
    virtual void HandleWindowResults();
    virtual void ClearWindowResults();
    virtual void UpdateWindows();

    // Result handlers, one per window (in GameBaseFlow.cpp).
    virtual void HandleLogosWindowResult();
    virtual void HandleGameLoadingWindowResult();
    virtual void HandleGameLogicLoadingWindowResult();
    virtual void HandleWelcomeWindowResult();
    virtual void HandleExitWindowResult();
    virtual void HandleMainMenuWindowResult();
    virtual void HandleProfilesWindowResult();
    virtual void HandleNewProfileWindowResult();
    virtual void HandleRenameProfileWindowResult();
    virtual void HandleDeleteProfileWindowResult();
    virtual void HandleProfileNameConflictWindowResult();
    virtual void HandleStartGameLogicWindowResult();
    virtual void HandleContinueGameLogicWindowResult();
    virtual void HandleHighScoresWindowResult();
    virtual void HandleOptionsWindowResult();
    virtual void HandleHelpWindowResult();
    // Also reacts to the level's state: won or lost, when it has just changed.
    virtual void HandleGameLogicWindowResult();
    virtual void HandleGameLogicPauseWindowResult();
    virtual void HandleGameLogicMenuWindowResult();
    virtual void HandleGameLogicMenuExitWindowResult();
    virtual void HandleGameLogicGameExitWindowResult();
    virtual void OnLevelWon();
    // Not requested by any screen; kept for debugging the flow.
    virtual void StepBackOneLevel();
    virtual void OnLevelLost();
    virtual void HandleLevelCompleteWindowResult();
    virtual void HandleStageCompleteWindowResult();
    virtual void HandleGameCompleteWindowResult();
    virtual void HandleGameOverWindowResult();

    // The window has the input focus, or losing it does not matter.
    virtual bool IsWindowActive() const;

    VarnelEngine::Engine* GetEngine() const { return engine; }
    const std::string& GetUserFolder() const { return userFolder; }
    const std::string& GetInstallPath() const { return installPath; }
    int GetVersion() const { return version; }
    long GetFrameCount() const { return frameCount; }
    bool IsPaused() const { return paused; }
    SoundBank* GetSoundBank() const { return soundBank; }
    LevelManagerBase* GetLevelManager() const { return levelManager; }
    ProfileManagerBase* GetProfileManager() const { return profileManager; }
    HighScoresTable* GetHighScores() const { return highScores; }
    GameLogicBase* GetGameLogic() const { return gameLogic; }
    GameLogicDataBase* GetLevelData() const { return levelData; }
    GameLogicDataBase* GetPreviousLevelData() const { return previousLevelData; }
    ProfileBase* GetCurrentProfile() const;

    // The per-user data folder + "\" + maker + "\" + title; FatalError when the user has no
    // home folder to put it in.
    static std::string DefaultUserFolder(const std::string& maker, const std::string& title);
    // Logs, prints and shows (once, at the start) that the saves cannot be written.
    void WarnIfUserFolderUnwritable();

protected:
    // The cursor joins the flow here once it exists.
    virtual void ShowCursor(bool show) { (void)show; }
    virtual void UpdateCursor() {}

    // The result the current pass acts on: what the window reported before the pass began.
    // Outside a pass, the window's result.
    WindowResult PassResult(const GUIScreenWindowBase* window) const;
    // One row of a window's transitions: on that result the window is hidden, unless it
    // stays (quitting, or the level under a dialog), and the action runs.
    struct Transition {
        WindowResult result;
        std::function<void()> action;
        bool reporterStays = false;
    };
    static constexpr bool kReporterStays = true;
    // Acts on the window's pass result by the row that names it; other results change nothing.
    void Follow(GUIScreenWindowBase* window, std::initializer_list<Transition> transitions);
    // Hides the level screen and deletes the game logic.
    void CloseLevel();
    void SetLevelActive(bool active);
    // Back to the level from a dialog over it.
    void ResumeLevel();
    // The continue window for a game in progress, else a fresh game from the start window.
    void StartOrContinueGame();
    // Adds the score under the profile's name to the table and shows it with that entry.
    void ShowNewHighScore(int score, HighScoresOrigin origin);
    void SaveProfile();
    LevelPosition CurrentPosition() const;
    LevelPosition GameLogicPosition() const;
    LevelPosition NextPosition(LevelPosition position) const;
    // The best position becomes n (with its completed flag f) when n lies after it, or equals
    // it and f is set; the profile is then saved.
    void UpdateBestPosition(LevelPosition n, bool f);
    void DeleteGameLogic();
    // Music steps; all of them do nothing when the game runs silent.
    void StartMenuMusic();
    void PlayMusic(int channel, float fadeInRate, int track);
    void StopAllMusic(float fadeOutRate);
    void PauseAllMusic(bool pause, float rate, bool fade);
    // Every screen in update order, absent ones as null. A derived game adds its own.
    virtual std::vector<GUIScreenWindowBase*> Windows() const;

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

    bool statisticsShown = false;
    // The player's language from the options; empty: the registry's.
    std::string languageSetting;
    int consoleFont = 0;
    VarnelEngine::Console* console = nullptr;  // absent unless created
    LanguageManager* languageManager = nullptr;
    SoundBank* soundBank = nullptr;
    GameDataBase* gameData = nullptr;
    GameLogicDataBase* levelData = nullptr;
    GameLogicDataBase* previousLevelData = nullptr;
    LevelManagerBase* levelManager = nullptr;
    ProfileManagerBase* profileManager = nullptr;
    HighScoresTable* highScores = nullptr;

    GUILogosWindowBase* logosWindow = nullptr;
    GUIGameLoadingWindowBase* gameLoadingWindow = nullptr;
    GUIGameLogicLoadingWindowBase* gameLogicLoadingWindow = nullptr;
    GUIWelcomeWindowBase* welcomeWindow = nullptr;
    GUIExitWindowBase* exitWindow = nullptr;
    GUIMainMenuWindowBase* mainMenuWindow = nullptr;
    GUIProfilesWindowBase* profilesWindow = nullptr;
    GUINewProfileWindowBase* newProfileWindow = nullptr;
    GUIRenameProfileWindowBase* renameProfileWindow = nullptr;
    GUIDeleteProfileWindowBase* deleteProfileWindow = nullptr;
    GUIProfileNameConflictWindowBase* profileNameConflictWindow = nullptr;
    GUIStartGameLogicWindowBase* startGameLogicWindow = nullptr;
    GUIContinueGameLogicWindowBase* continueGameLogicWindow = nullptr;
    GUIHighScoresWindowBase* highScoresWindow = nullptr;
    GUIOptionsWindowBase* optionsWindow = nullptr;
    GUIHelpWindowBase* helpWindow = nullptr;
    GUIGameLogicWindowBase* gameLogicWindow = nullptr;
    GUIGameLogicPauseWindowBase* gameLogicPauseWindow = nullptr;
    GUIGameLogicMenuWindowBase* gameLogicMenuWindow = nullptr;
    GUIGameLogicMenuExitWindowBase* gameLogicMenuExitWindow = nullptr;
    GUIGameLogicGameExitWindowBase* gameLogicGameExitWindow = nullptr;
    GUILevelCompleteWindowBase* levelCompleteWindow = nullptr;
    GUIStageCompleteWindowBase* stageCompleteWindow = nullptr;
    GUIGameCompleteWindowBase* gameCompleteWindow = nullptr;
    GUIGameOverWindowBase* gameOverWindow = nullptr;

    GameLogicBase* gameLogic = nullptr;
    // The results a pass acts on; a result reported during the pass outlives it.
    std::vector<std::pair<GUIScreenWindowBase*, WindowResult>> passResults;
    bool passStarted = false;
    bool paused = false;
    bool savedTimerPaused = false;
    int videoModeCountdown = 0;
    long frameCount = 0;
};

}  // namespace GameFramework
