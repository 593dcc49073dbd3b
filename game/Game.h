/*
 * Declares the game class that fills in the hooks of GameFramework::GameBase: its overrides create
 * the game's managers, data, level logic and every screen window, and its Handle*Result methods
 * react to what those windows return. Beside the windows the framework knows of, the game adds its
 * own upgrade, introduction and relax windows, each with a protected factory and a public result
 * handler that a derived test game can replace. The game also holds the objects its screens share:
 * the menu background with its one-at-a-time menu slot, the cursor, the guide character with its
 * board listener, and an optional auto-play driver, all reached through the getters below.
 */
#pragma once

#include <memory>

#include "framework/GameBase.h"

namespace VarnelEngine {
// Forward declarations are enough because the header only holds pointers to these types, so their
// headers stay out of every file that includes this one.
class GUIWindow;
}  // namespace VarnelEngine

namespace GameFramework {
class GUIUpgradeWindowBase;
class GUIIntroductionWindowBase;
class GUIRelaxWindowBase;
}  // namespace GameFramework

namespace Dewdrop {

class GameData;
class GUIBackgroundWindow;
class GUIMenuWindowManager;
class AutoPlayDriver;
class GUIGameCursor;
class GUIGameLogicWindow;
class Character;
class CharacterBoardEvents;
class Profile;

class Game : public GameFramework::GameBase {
public:
    Game(const std::string& title, const std::string& maker,
         const GameFramework::LaunchOptions& options);
    // Declared here with no body, so it is defined out of line, where AutoPlayDriver is complete;
    // std::unique_ptr needs the complete type at the point where it deletes.
    ~Game() override;

    void FillEngineParameters(VarnelEngine::EngineParameters& parameters) override;
    void RegisterVariables() override;
    void LoadTexts() override;
    void LoadSounds() override;
    void CreateWindows() override;
    GameFramework::LevelManagerBase* CreateLevelManager() override;
    GameFramework::ProfileManagerBase* CreateProfileManager() override;
    GameFramework::GameDataBase* CreateGameData() override;
    GameFramework::GUILogosWindowBase* CreateLogosWindow() override;
    GameFramework::GUIGameLoadingWindowBase* CreateGameLoadingWindow() override;
    GameFramework::GUIGameLogicLoadingWindowBase* CreateGameLogicLoadingWindow() override;
    GameFramework::GUIWelcomeWindowBase* CreateWelcomeWindow() override;
    GameFramework::GUIExitWindowBase* CreateExitWindow() override;
    GameFramework::GUIMainMenuWindowBase* CreateMainMenuWindow() override;
    GameFramework::GUIProfilesWindowBase* CreateProfilesWindow() override;
    GameFramework::GUINewProfileWindowBase* CreateNewProfileWindow() override;
    GameFramework::GUIRenameProfileWindowBase* CreateRenameProfileWindow() override;
    GameFramework::GUIDeleteProfileWindowBase* CreateDeleteProfileWindow() override;
    GameFramework::GUIProfileNameConflictWindowBase* CreateProfileNameConflictWindow() override;
    GameFramework::GUIStartGameLogicWindowBase* CreateStartGameLogicWindow() override;
    GameFramework::GUIContinueGameLogicWindowBase* CreateContinueGameLogicWindow() override;
    GameFramework::GUIHighScoresWindowBase* CreateHighScoresWindow() override;
    GameFramework::GUIOptionsWindowBase* CreateOptionsWindow() override;
    GameFramework::GUIHelpWindowBase* CreateHelpWindow() override;
    GameFramework::GUIGameLogicWindowBase* CreateGameLogicWindow() override;
    GameFramework::GUIGameLogicPauseWindowBase* CreateGameLogicPauseWindow() override;
    GameFramework::GUIGameLogicMenuWindowBase* CreateGameLogicMenuWindow() override;
    GameFramework::GUIGameLogicMenuExitWindowBase* CreateGameLogicMenuExitWindow() override;
    GameFramework::GUIGameLogicGameExitWindowBase* CreateGameLogicGameExitWindow() override;
    GameFramework::GUILevelCompleteWindowBase* CreateLevelCompleteWindow() override;
    GameFramework::GUIStageCompleteWindowBase* CreateStageCompleteWindow() override;
    GameFramework::GUIGameCompleteWindowBase* CreateGameCompleteWindow() override;
    GameFramework::GUIGameOverWindowBase* CreateGameOverWindow() override;
    GameFramework::GameLogicDataBase* CreateGameLogicData(
        const GameFramework::StageRecordBase* stage,
        const GameFramework::LevelRecordBase* level) override;
    GameFramework::GameLogicBase* CreateGameLogic(const GameFramework::StageRecordBase* stage,
                                                  const GameFramework::LevelRecordBase* level,
                                                  int carriedValue) override;
    // Fixed defaults for music (0.37) and sound (0.48); they stay virtual, so a further derived
    // game can change them again.
    double GetDefaultMusicVolume() const override { return 0.37; }
    double GetDefaultSoundVolume() const override { return 0.48; }
    void HandleWindowResults() override;
    void OnLanguageChanged() override;
    void Frame() override;
    void CreateCursor() override;
    void HandleGameLoadingWindowResult() override;
    void UpdateWindows() override;
    void HandleLogosWindowResult() override;
    void HandleProfilesWindowResult() override;
    void HandleGameLogicLoadingWindowResult() override;
    void HandleMainMenuWindowResult() override;
    void HandleStartGameLogicWindowResult() override;
    void HandleHighScoresWindowResult() override;
    void HandleGameLogicMenuExitWindowResult() override;
    void OnLevelWon() override;
    void StepBackOneLevel() override;
    void HandleLevelCompleteWindowResult() override;
    void HandleStageCompleteWindowResult() override;
    void HandleGameCompleteWindowResult() override;
    void HandleGameOverWindowResult() override;
    virtual void HandleUpgradeWindowResult();
    virtual void HandleIntroductionWindowResult();
    virtual void HandleRelaxWindowResult();

    Profile* GetProfile() const;
    // The menu background (parent of every menu window, through its menu root) and the slot
    // that lets one menu window appear at a time.
    GUIBackgroundWindow* GetBackgroundWindow() const { return backgroundWindow; }
    GUIMenuWindowManager* GetMenuWindowManager() const { return menuWindowManager; }
    GUIGameCursor* GetCursor() const { return cursor; }
    // The level window when it is the game's own (not a test's stand-in).
    GUIGameLogicWindow* GetLevelWindow() const;
    // Ownership stays with the unique_ptr member; callers get a read-only view, which is null
    // whenever no driver has been set.
    const AutoPlayDriver* GetAutoPlayDriver() const { return autoPlay.get(); }
    // The stage whose reward the upgrade window shows after a level.
    int FinishedStageIndex() const;
    int GetMusicToggle() const { return musicToggle; }
    // The guide, shared by the level screen and the menus, and its ear on the board.
    Character* GetCharacter() const { return character; }
    CharacterBoardEvents* GetCharacterEvents() const { return characterEvents; }

protected:
    void ShowCursor(bool show) override;
    void UpdateCursor() override;
    std::vector<GameFramework::GUIScreenWindowBase*> Windows() const override;
    // The game's own windows; the tests put theirs in place through these.
    virtual GameFramework::GUIUpgradeWindowBase* CreateUpgradeWindow();
    virtual GameFramework::GUIIntroductionWindowBase* CreateIntroductionWindow();
    virtual GameFramework::GUIRelaxWindowBase* CreateRelaxWindow();
    // Protected so that a derived test game can run the start-up itself.
    struct NoInit {};
    // Takes the same title, maker and options as the public constructor, plus the tag that marks
    // the path a derived test game uses to run start-up on its own.
    Game(const std::string& title, const std::string& maker,
         const GameFramework::LaunchOptions& options, NoInit);

    // The menu background's frame: it runs once the logos are done and hands the menu slot
    // out once it is idle after loading.
    void UpdateBackground();
    VarnelEngine::GUIWindow* MenuRoot() const;
    const GameData* MenuModels() const;

    // Starting values held by the game object itself; nothing in this header changes them.
    int cameraType = 1;
    float cameraValue = 1.0f;
    int hintDelay = 15;
    // The game's own windows, null by default; the matching Create*Window factories above can be
    // overridden to supply other types.
    GameFramework::GUIUpgradeWindowBase* upgradeWindow = nullptr;
    GameFramework::GUIIntroductionWindowBase* introductionWindow = nullptr;
    GameFramework::GUIRelaxWindowBase* relaxWindow = nullptr;
    // Raw pointers shared through GetCharacter and GetCharacterEvents; the getters hand them out
    // as they are, null included.
    Character* character = nullptr;
    CharacterBoardEvents* characterEvents = nullptr;
    int musicToggle = 0;
    GUIBackgroundWindow* backgroundWindow = nullptr;
    GUIMenuWindowManager* menuWindowManager = nullptr;
    // Starts false; it belongs with UpdateBackground, whose comment describes handing the menu
    // slot out once.
    bool menuSlotGiven = false;
    GUIGameCursor* cursor = nullptr;
    // Owned by the game and destroyed with it; GetAutoPlayDriver exposes it without giving up
    // ownership.
    std::unique_ptr<AutoPlayDriver> autoPlay;
};

}  // namespace Dewdrop
