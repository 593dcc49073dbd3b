// The flow of screens: what the game object does with each window's result.
#include <cstdint>
#include <string>

#include "engine/config/Config.h"
#include "engine/kernel/Engine.h"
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
#include "framework/GameBase.h"
#include "framework/GameLogicBase.h"
#include "framework/GameLogicDataBase.h"
#include "framework/HighScoresTable.h"
#include "framework/LevelManagerBase.h"
#include "framework/ProfileManagerBase.h"

namespace GameFramework {

using R = WindowResult;

namespace {

// Forwards any arguments to the window's Show only when the window exists, so a screen whose
// factory slot returned null is skipped without a check at each call site.
template <typename W, typename... Args>
void ShowWindow(W* window, Args&&... args) {
    if (window) {
        window->Show(std::forward<Args>(args)...);
    }
}

// Like ShowWindow: hiding an absent screen does nothing.
template <typename W>
void HideWindow(W* window) {
    if (window) {
        window->Hide();
    }
}

// The stage and level records for one position; both stay null when there is no level manager.
struct LevelRecords {
    const StageRecordBase* stage = nullptr;
    const LevelRecordBase* level = nullptr;
};

// Without a level manager both records come back null, and CreateGameLogicData and CreateGameLogic
// then receive nulls.
LevelRecords RecordsAt(const LevelManagerBase* levelManager, LevelPosition p) {
    if (!levelManager) {
        return {};
    }
    return {levelManager->GetStageRecord(p.stage),
            levelManager->GetLevelRecordBase(p.stage, p.level)};
}

}  // namespace

// ---- helpers --------------------------------------------------------------------------

WindowResult GameBase::PassResult(const GUIScreenWindowBase* window) const {
    // A null window always yields None. Once HandleWindowResults has taken its snapshot, only
    // results recorded there count, so a result set by a handler during the pass (as the game-over
    // screen does to the start screen) is not acted on in that pass.
    if (!window) {
        return R::None;
    }
    if (!passStarted) {
        return window->GetResult();
    }
    // Linear search of the snapshot; a window that reported nothing before the pass is absent from
    // it and reads as None.
    for (const auto& [w, seen] : passResults) {
        if (w == window) {
            return seen;
        }
    }
    return R::None;
}

// Null when the game has no profile manager; every profile step below checks for that.
ProfileBase* GameBase::GetCurrentProfile() const {
    return profileManager ? profileManager->GetCurrentProfile() : nullptr;
}

// Without a current profile nothing is saved.
void GameBase::SaveProfile() {
    if (ProfileBase* profile = GetCurrentProfile()) {
        profile->Save();
    }
}

// With no profile the position is stage 0, level 0.
LevelPosition GameBase::CurrentPosition() const {
    ProfileBase* profile = GetCurrentProfile();
    return profile ? LevelPosition{profile->currentStage, profile->currentLevel} : LevelPosition{};
}

// Prefers the loaded level's own record, because OnLevelWon has already moved the profile's
// position on to the next level while this level is still loaded.
LevelPosition GameBase::GameLogicPosition() const {
    if (gameLogic && gameLogic->GetLevel()) {
        return {gameLogic->GetLevel()->stage, gameLogic->GetLevel()->level};
    }
    return CurrentPosition();
}

// Without a level manager the position comes back unchanged, which OnLevelWon reads as the last
// level of the game.
LevelPosition GameBase::NextPosition(LevelPosition position) const {
    if (!levelManager) {
        return position;
    }
    LevelPosition next;
    levelManager->NextLevel(position.stage, position.level, next.stage, next.level);
    return next;
}

// Example: best (1,2) and n (1,3): best < n, so best becomes (1,3) with completed f. n (1,2) with
// f set only marks (1,2) completed; n (0,5) changes nothing and nothing is saved.
void GameBase::UpdateBestPosition(LevelPosition n, bool f) {
    ProfileBase* profile = GetCurrentProfile();
    if (!profile) {
        return;
    }
    LevelPosition best{profile->bestStage, profile->bestLevel};
    if (best < n || (n == best && f)) {
        profile->bestStage = n.stage;
        profile->bestLevel = n.level;
        profile->bestCompleted = f;
        profile->Save();
    }
}

// Deleting a null pointer does nothing; clearing the pointer keeps the gameLogic checks in the
// handlers valid.
void GameBase::DeleteGameLogic() {
    delete gameLogic;
    gameLogic = nullptr;
}

// A null window yields None, which no row in this file names, so window->Hide is never reached for
// a null window.
void GameBase::Follow(GUIScreenWindowBase* window, std::initializer_list<Transition> transitions) {
    const WindowResult result = PassResult(window);
    for (const Transition& transition : transitions) {
        if (transition.result != result) {
            continue;
        }
        // The reporter is hidden before the action runs, so any window the action shows is the
        // final state of the pass.
        if (!transition.reporterStays) {
            window->Hide();
        }
        transition.action();
        // Only the first row naming the result runs.
        return;
    }
}

// Hides the level screen before deleting the game logic it was shown with in
// HandleGameLogicLoadingWindowResult.
void GameBase::CloseLevel() {
    HideWindow(gameLogicWindow);
    DeleteGameLogic();
}

// Does nothing when there is no level screen.
void GameBase::SetLevelActive(bool active) {
    if (gameLogicWindow) {
        gameLogicWindow->SetActive(active);
    }
}

// Undoes what the suspend and help steps in HandleGameLogicWindowResult do: the level becomes
// active again and its state returns to Playing.
void GameBase::ResumeLevel() {
    SetLevelActive(true);
    if (gameLogic) {
        gameLogic->SetState(GameLogicBase::Playing);
    }
}

// Without a profile the start screen opens at once with nothing reset; a profile with no game in
// progress is reset first.
void GameBase::StartOrContinueGame() {
    ProfileBase* profile = GetCurrentProfile();
    if (profile && profile->gameInProgress) {
        ShowWindow(continueGameLogicWindow);
        return;
    }
    if (profile) {
        profile->ResetGame();
    }
    ShowWindow(startGameLogicWindow, StartGameOrigin::Menus);
}

// The entry stays null without a table or a profile, and the screen is then shown without a new
// entry, as from the main menu. The score is converted to std::uint32_t for the table.
void GameBase::ShowNewHighScore(int score, HighScoresOrigin origin) {
    ProfileBase* profile = GetCurrentProfile();
    const HighScoreEntry* entry = nullptr;
    if (highScores && profile) {
        entry = highScores->AddEntry(static_cast<std::uint32_t>(score), profile->GetName());
    }
    ShowWindow(highScoresWindow, origin, entry);
}

// ---- the passes -----------------------------------------------------------------------

void GameBase::HandleWindowResults() {
    // Every window's result is recorded before any handler runs, so each handler acts on what its
    // window reported before the pass and not on what an earlier handler set.
    passResults.clear();
    for (GUIScreenWindowBase* w : Windows()) {
        if (w && w->GetResult() != R::None) {
            passResults.emplace_back(w, w->GetResult());
        }
    }
    // From here on PassResult reads the snapshot instead of the live results.
    passStarted = true;
    // The handlers run in this fixed order, each only when its screen exists.
    if (logosWindow)
        HandleLogosWindowResult();
    if (gameLoadingWindow)
        HandleGameLoadingWindowResult();
    if (gameLogicLoadingWindow)
        HandleGameLogicLoadingWindowResult();
    if (welcomeWindow)
        HandleWelcomeWindowResult();
    if (exitWindow)
        HandleExitWindowResult();
    if (mainMenuWindow)
        HandleMainMenuWindowResult();
    if (profilesWindow)
        HandleProfilesWindowResult();
    if (newProfileWindow)
        HandleNewProfileWindowResult();
    if (renameProfileWindow)
        HandleRenameProfileWindowResult();
    if (deleteProfileWindow)
        HandleDeleteProfileWindowResult();
    if (profileNameConflictWindow)
        HandleProfileNameConflictWindowResult();
    if (startGameLogicWindow)
        HandleStartGameLogicWindowResult();
    if (continueGameLogicWindow)
        HandleContinueGameLogicWindowResult();
    if (highScoresWindow)
        HandleHighScoresWindowResult();
    if (optionsWindow)
        HandleOptionsWindowResult();
    if (helpWindow)
        HandleHelpWindowResult();
    // Runs with game logic even without a level screen, because the handler also checks whether
    // the level has been won or lost.
    if (gameLogicWindow || gameLogic)
        HandleGameLogicWindowResult();
    if (gameLogicPauseWindow)
        HandleGameLogicPauseWindowResult();
    if (gameLogicMenuWindow)
        HandleGameLogicMenuWindowResult();
    if (gameLogicMenuExitWindow)
        HandleGameLogicMenuExitWindowResult();
    if (gameLogicGameExitWindow)
        HandleGameLogicGameExitWindowResult();
    if (levelCompleteWindow)
        HandleLevelCompleteWindowResult();
    if (stageCompleteWindow)
        HandleStageCompleteWindowResult();
    if (gameCompleteWindow)
        HandleGameCompleteWindowResult();
    if (gameOverWindow)
        HandleGameOverWindowResult();
}

// ---- start-up and menus ---------------------------------------------------------------

void GameBase::HandleLogosWindowResult() {
    // The loading screen receives gameData, which is null when CreateGameData is not overridden.
    Follow(logosWindow, {{R::Done, [this] { ShowWindow(gameLoadingWindow, gameData); }}});
}

void GameBase::HandleGameLoadingWindowResult() {
    // The remaining screens are created only once loading reports Done. Without a profile manager,
    // or with no profiles yet, the welcome screen opens instead of the main menu.
    const auto loaded = [this] {
        CreateWindows();
        if (profileManager && !profileManager->GetProfiles().empty()) {
            ShowWindow(mainMenuWindow);
        } else {
            ShowWindow(welcomeWindow);
        }
        // ShowCursor is a hook that does nothing unless a derived game overrides it.
        ShowCursor(true);
    };
    Follow(gameLoadingWindow, {{R::Done, loaded}});
}

void GameBase::HandleWelcomeWindowResult() {
    // The exit screen is told it was opened from the welcome screen.
    Follow(welcomeWindow, {
                              {R::ToMainMenu, [this] { ShowWindow(mainMenuWindow); }},
                              {R::ToExit, [this] { ShowWindow(exitWindow, ExitOrigin::Welcome); }},
                          });
}

// On Quit the exit screen stays shown while the engine quits; its other rows return to wherever
// the player came from.
void GameBase::HandleExitWindowResult() {
    Follow(exitWindow, {
                           {R::ToWelcome, [this] { ShowWindow(welcomeWindow); }},
                           {R::ToMainMenu, [this] { ShowWindow(mainMenuWindow); }},
                           {R::ToNewProfile,
                            [this] { ShowWindow(newProfileWindow, NewProfileOrigin::Elsewhere); }},
                           {R::Quit, [this] { engine->Quit(); }, kReporterStays},
                       });
}

// High scores opened from the menu get a null entry: there is no new score to mark.
void GameBase::HandleMainMenuWindowResult() {
    Follow(mainMenuWindow,
           {
               {R::ToExit, [this] { ShowWindow(exitWindow, ExitOrigin::MainMenu); }},
               {R::ToProfiles, [this] { ShowWindow(profilesWindow); }},
               {R::ToHighScores,
                [this] { ShowWindow(highScoresWindow, HighScoresOrigin::MainMenu, nullptr); }},
               {R::ToOptions, [this] { ShowWindow(optionsWindow); }},
               {R::ToHelp, [this] { ShowWindow(helpWindow); }},
               {R::StartGame, [this] { StartOrContinueGame(); }},
           });
}

void GameBase::HandleProfilesWindowResult() {
    Follow(profilesWindow,
           {
               {R::ToMainMenu, [this] { ShowWindow(mainMenuWindow); }},
               {R::ToNewProfile,
                [this] { ShowWindow(newProfileWindow, NewProfileOrigin::ProfileList); }},
               {R::ToRenameProfile,
                [this] {
                    // The name selected in the profile list is read while this row runs, after the
                    // list has been hidden.
                    ShowWindow(renameProfileWindow, RenameProfileOrigin::ProfileList,
                               profilesWindow->GetSelectedName());
                }},
               {R::ToDeleteProfile,
                [this] { ShowWindow(deleteProfileWindow, profilesWindow->GetSelectedName()); }},
           });
}

void GameBase::HandleNewProfileWindowResult() {
    Follow(newProfileWindow,
           {
               {R::ToExit, [this] { ShowWindow(exitWindow, ExitOrigin::NewProfile); }},
               {R::ToProfiles, [this] { ShowWindow(profilesWindow); }},
               {R::ToNameConflict,
                [this] { ShowWindow(profileNameConflictWindow, NameConflictOrigin::NewProfile); }},
           });
}

void GameBase::HandleRenameProfileWindowResult() {
    Follow(
        renameProfileWindow,
        {
            {R::ToNameConflict,
             [this] { ShowWindow(profileNameConflictWindow, NameConflictOrigin::RenameProfile); }},
            {R::ToProfiles, [this] { ShowWindow(profilesWindow); }},
        });
}

void GameBase::HandleDeleteProfileWindowResult() {
    Follow(deleteProfileWindow,
           {
               {R::ToProfiles, [this] { ShowWindow(profilesWindow); }},
               {R::ToNewProfile,
                [this] { ShowWindow(newProfileWindow, NewProfileOrigin::ProfileList); }},
           });
}

void GameBase::HandleProfileNameConflictWindowResult() {
    Follow(profileNameConflictWindow,
           {
               {R::ToNewProfile,
                [this] { ShowWindow(newProfileWindow, NewProfileOrigin::Elsewhere); }},
               {R::ToRenameProfile,
                [this] {
                    // A rename started from a name conflict gets an empty std::u16string instead
                    // of a name selected in the list.
                    ShowWindow(renameProfileWindow, RenameProfileOrigin::NameConflict,
                               std::u16string());
                }},
           });
}

void GameBase::HandleStartGameLogicWindowResult() {
    const auto start = [this] {
        // The level before the previous one is released; the one just left stays loaded
        // while the next one loads.
        delete previousLevelData;
        // Example: while level A is loaded, levelData is A and previousLevelData is null. Starting
        // B deletes null and keeps A as previous; starting C deletes A, keeps B as previous and
        // loads C.
        previousLevelData = levelData;
        // The profile's current position, which OnLevelWon has already moved on to the next level.
        const LevelRecords records = RecordsAt(levelManager, CurrentPosition());
        levelData = CreateGameLogicData(records.stage, records.level);
        ShowWindow(gameLogicLoadingWindow, levelData);
    };
    Follow(startGameLogicWindow, {
                                     {R::ToMainMenu, [this] { ShowWindow(mainMenuWindow); }},
                                     {R::StartGame, start},
                                 });
}

void GameBase::HandleContinueGameLogicWindowResult() {
    // Continuing only reopens the start screen; the profile keeps its position.
    const auto start = [this] { ShowWindow(startGameLogicWindow, StartGameOrigin::ContinueGame); };
    // Save runs before ResetGame, so the saved profile has gameInProgress cleared, while the
    // effects of ResetGame are not saved here.
    const auto startAnew = [this, start] {
        if (ProfileBase* profile = GetCurrentProfile()) {
            profile->gameInProgress = false;
            profile->Save();
            profile->ResetGame();
        }
        start();
    };
    Follow(continueGameLogicWindow, {
                                        {R::ToMainMenu, [this] { ShowWindow(mainMenuWindow); }},
                                        {R::NewGame, startAnew},
                                        {R::ContinueGame, start},
                                    });
}

void GameBase::HandleHighScoresWindowResult() {
    Follow(highScoresWindow, {{R::ToMainMenu, [this] { ShowWindow(mainMenuWindow); }}});
}

void GameBase::HandleOptionsWindowResult() {
    const auto toMenu = [this] {
        // A language chosen in the options greets the player in the main menu already.
        if (config && !config->IsReady("g_update_language")) {
            config->SetReady("g_update_language", true);
            SwitchLanguage();
        }
        ShowWindow(mainMenuWindow);
    };
    Follow(optionsWindow, {{R::ToMainMenu, toMenu}});
}

void GameBase::HandleHelpWindowResult() {
    // The Resume row applies when help was shown over a level.
    Follow(helpWindow, {
                           {R::ToMainMenu, [this] { ShowWindow(mainMenuWindow); }},
                           // Opened from a level: back to it.
                           {R::Resume, [this] { ResumeLevel(); }},
                       });
}

// ---- the level ------------------------------------------------------------------------

void GameBase::HandleGameLogicLoadingWindowResult() {
    // Runs when the level's data has finished loading: any earlier game logic is deleted before
    // the new one is made for the profile's current position.
    const auto loaded = [this] {
        ShowCursor(true);
        const LevelRecords records = RecordsAt(levelManager, CurrentPosition());
        ProfileBase* profile = GetCurrentProfile();
        DeleteGameLogic();
        gameLogic =
            CreateGameLogic(records.stage, records.level, profile ? profile->carriedValue : 3);
        // CreateGameLogic returns null unless overridden, and the level screen is then shown with
        // null.
        ShowWindow(gameLogicWindow, gameLogic);
    };
    Follow(gameLogicLoadingWindow, {{R::Done, loaded}});
}

void GameBase::HandleGameLogicWindowResult() {
    // The level stays visible, inactive, under the dialog it opens.
    const auto suspend = [this](auto* dialog) {
        return [this, dialog] {
            SetLevelActive(false);
            ShowWindow(dialog);
            if (gameLogic) {
                gameLogic->SetState(GameLogicBase::Paused);
            }
        };
    };
    // Help from the level pauses it, as the other dialogs over it do.
    const auto help = [this] {
        // Without a help screen the level stays active and is not paused.
        if (!helpWindow) {
            return;
        }
        SetLevelActive(false);
        helpWindow->ShowOverLevel();
        if (gameLogic) {
            gameLogic->SetState(GameLogicBase::Paused);
        }
    };
    // Every row keeps the level shown beneath its dialog.
    Follow(gameLogicWindow, {
                                {R::ToExit, suspend(gameLogicGameExitWindow), kReporterStays},
                                {R::Pause, suspend(gameLogicPauseWindow), kReporterStays},
                                {R::ToGameMenu, suspend(gameLogicMenuWindow), kReporterStays},
                                {R::ToHelp, help, kReporterStays},
                            });
    // Checked on each pass whatever the window reported; clearing the flag before the callbacks
    // means the same win or loss is acted on only once.
    if (gameLogic && gameLogic->IsStateChanged()) {
        // Cleared now so that a later pass of this frame does not act on it again.
        gameLogic->ClearStateChanged();
        // Any state other than Won or Lost only clears the flag.
        if (gameLogic->GetState() == GameLogicBase::Won) {
            OnLevelWon();
        } else if (gameLogic->GetState() == GameLogicBase::Lost) {
            OnLevelLost();
        }
    }
}

void GameBase::HandleGameLogicPauseWindowResult() {
    // Paused from the level, Resume returns to it.
    Follow(gameLogicPauseWindow, {{R::Resume, [this] { ResumeLevel(); }}});
}

// The in-level menu goes back to the level, or on to a confirmation before leaving it.
void GameBase::HandleGameLogicMenuWindowResult() {
    Follow(gameLogicMenuWindow,
           {
               {R::Resume, [this] { ResumeLevel(); }},
               {R::ToMenuExit, [this] { ShowWindow(gameLogicMenuExitWindow); }},
           });
}

// Leaving for the main menu deletes the game logic but leaves the profile untouched, so
// gameInProgress keeps its last value.
void GameBase::HandleGameLogicMenuExitWindowResult() {
    Follow(gameLogicMenuExitWindow,
           {
               {R::ToGameMenu, [this] { ShowWindow(gameLogicMenuWindow); }},
               {R::ToMainMenu,
                [this] {
                    CloseLevel();
                    ShowWindow(mainMenuWindow);
                }},
           });
}

void GameBase::HandleGameLogicGameExitWindowResult() {
    // Quitting from inside a level keeps the confirmation shown while the engine quits.
    Follow(gameLogicGameExitWindow, {
                                        {R::Resume, [this] { ResumeLevel(); }},
                                        {R::Quit, [this] { engine->Quit(); }, kReporterStays},
                                    });
}

// Example: winning (0,4) with next (1,0) stores (1,0) as the current position and as best, not
// completed. When NextPosition returns (0,4) itself, that is the last of the game: best is marked
// completed and gameInProgress becomes false.
void GameBase::OnLevelWon() {
    SetLevelActive(false);
    ProfileBase* profile = GetCurrentProfile();
    LevelPosition p = GameLogicPosition();
    LevelPosition n = NextPosition(p);
    bool lastOfGame = n == p;
    if (profile) {
        profile->currentStage = n.stage;
        profile->currentLevel = n.level;
        profile->Save();
    }
    UpdateBestPosition(n, lastOfGame);
    if (profile && gameLogic) {
        profile->carriedValue = gameLogic->GetCarriedValue();
        // The level's score moves into the profile total and is zeroed, so the sum of level score
        // and total in HandleGameOverWindowResult does not count it twice.
        profile->totalScore += gameLogic->GetScoreKeeper().GetScore();
        gameLogic->GetScoreKeeper().SetScore(0);
    }
    if (profile) {
        profile->gameInProgress = !lastOfGame;
        profile->Save();
    }
    // The level stays shown and inactive under the level-complete screen.
    ShowWindow(levelCompleteWindow);
}

void GameBase::OnLevelLost() {
    SetLevelActive(false);
    // Clearing gameInProgress makes StartOrContinueGame start a fresh game instead of offering to
    // continue.
    if (ProfileBase* profile = GetCurrentProfile()) {
        profile->gameInProgress = false;
        profile->Save();
    }
    ShowWindow(gameOverWindow);
}

// Example: at (2,0), where stage 1 has no levels and stage 0 has 5, the position becomes (0,4). At
// (0,0), or without a level manager, it stays unchanged but is still saved.
void GameBase::StepBackOneLevel() {
    if (ProfileBase* profile = GetCurrentProfile()) {
        if (profile->currentLevel > 0) {
            --profile->currentLevel;
        } else {
            // The last level of the nearest earlier stage that has levels.
            for (unsigned s = profile->currentStage; s-- > 0;) {
                unsigned count = levelManager ? levelManager->GetLevelCount(s) : 0;
                if (count > 0) {
                    profile->currentStage = s;
                    profile->currentLevel = count - 1;
                    break;
                }
            }
        }
        profile->Save();
    }
    CloseLevel();
    ShowWindow(startGameLogicWindow, StartGameOrigin::Menus);
}

// ---- the end of a level ---------------------------------------------------------------

void GameBase::HandleLevelCompleteWindowResult() {
    // Reads the position of the level just played: after the last level of a stage the level stays
    // open under the stage-complete screen, otherwise it closes and the next level's start screen
    // opens.
    const auto done = [this] {
        LevelPosition p = GameLogicPosition();
        if (levelManager && levelManager->IsLastOfStage(p.stage, p.level)) {
            ShowWindow(stageCompleteWindow);
            return;
        }
        CloseLevel();
        ShowWindow(startGameLogicWindow, StartGameOrigin::AfterLevel);
    };
    Follow(levelCompleteWindow, {{R::Done, done}});
}

void GameBase::HandleStageCompleteWindowResult() {
    const auto done = [this] {
        // Read before CloseLevel: once the game logic is deleted, GameLogicPosition would fall
        // back to the profile's already advanced position.
        LevelPosition p = GameLogicPosition();
        CloseLevel();
        if (levelManager && levelManager->IsLastOfGame(p.stage, p.level)) {
            ShowWindow(gameCompleteWindow);
        } else {
            ShowWindow(startGameLogicWindow, StartGameOrigin::AfterStage);
        }
    };
    Follow(stageCompleteWindow, {{R::Done, done}});
}

void GameBase::HandleGameCompleteWindowResult() {
    const auto done = [this] {
        // With no profile, or a total of 0, there is no high score to add and the main menu opens.
        ProfileBase* profile = GetCurrentProfile();
        if (!profile || profile->totalScore == 0) {
            ShowWindow(mainMenuWindow);
        } else {
            ShowNewHighScore(profile->totalScore, HighScoresOrigin::GameComplete);
        }
    };
    Follow(gameCompleteWindow, {{R::Done, done}});
}

void GameBase::HandleGameOverWindowResult() {
    const auto finish = [this](bool tryAgain) {
        ProfileBase* profile = GetCurrentProfile();
        // The lost level's score has not been added to the total yet, so both are summed: total
        // 1200 plus level 300 gives 1500.
        int score = (gameLogic ? gameLogic->GetScoreKeeper().GetScore() : 0) +
                    (profile ? profile->totalScore : 0);
        if (tryAgain) {
            // The high-score entry the menus would make, then the same level at once.
            if (score != 0 && highScores && profile) {
                highScores->AddEntry(static_cast<std::uint32_t>(score), profile->GetName());
            }
            if (profile) {
                profile->ResetGame();
                profile->Save();
            }
            if (startGameLogicWindow) {
                startGameLogicWindow->SetResult(R::StartGame);
            }
        } else if (score != 0 && profile) {
            ShowNewHighScore(score, HighScoresOrigin::GameOver);
        } else {
            ShowWindow(mainMenuWindow);
        }
        // Runs last because it deletes the game logic whose score was read above.
        CloseLevel();
    };
    Follow(gameOverWindow, {
                               {R::Done, [finish] { finish(false); }},
                               {R::TryAgain, [finish] { finish(true); }},
                           });
}

}  // namespace GameFramework
