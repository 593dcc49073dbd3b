// The flow of screens: what the game object does with each window's result.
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

template <typename W, typename... Args>
void ShowWindow(W* window, Args&&... args) {
    if (window) {
        window->Show(std::forward<Args>(args)...);
    }
}

template <typename W>
void HideWindow(W* window) {
    if (window) {
        window->Hide();
    }
}

}  // namespace

// ---- helpers --------------------------------------------------------------------------

WindowResult GameBase::PassResult(const GUIScreenWindowBase* window) const {
    if (!window) {
        return R::None;
    }
    if (!passStarted) {
        return window->GetResult();
    }
    for (const auto& [w, seen] : passResults) {
        if (w == window) {
            return seen;
        }
    }
    return R::None;
}

ProfileBase* GameBase::GetCurrentProfile() const {
    return profileManager ? profileManager->GetCurrentProfile() : nullptr;
}

void GameBase::SaveProfile() {
    if (ProfileBase* profile = GetCurrentProfile()) {
        profile->Save();
    }
}

LevelPosition GameBase::CurrentPosition() const {
    ProfileBase* profile = GetCurrentProfile();
    return profile ? LevelPosition{profile->currentStage, profile->currentLevel} : LevelPosition{};
}

LevelPosition GameBase::GameLogicPosition() const {
    if (gameLogic && gameLogic->GetLevel()) {
        return {gameLogic->GetLevel()->stage, gameLogic->GetLevel()->level};
    }
    return CurrentPosition();
}

LevelPosition GameBase::NextPosition(LevelPosition position) const {
    if (!levelManager) {
        return position;
    }
    LevelPosition next;
    levelManager->NextLevel(position.stage, position.level, next.stage, next.level);
    return next;
}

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

void GameBase::DeleteGameLogic() {
    delete gameLogic;
    gameLogic = nullptr;
}

// ---- the passes -----------------------------------------------------------------------

void GameBase::HandleWindowResults() {
    passResults.clear();
    for (GUIScreenWindowBase* w : Windows()) {
        if (w && w->GetResult() != R::None) {
            passResults.emplace_back(w, w->GetResult());
        }
    }
    passStarted = true;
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
    if (PassResult(logosWindow) == R::Done) {
        logosWindow->Hide();
        ShowWindow(gameLoadingWindow, gameData);
    }
}

void GameBase::HandleGameLoadingWindowResult() {
    if (PassResult(gameLoadingWindow) == R::Done) {
        gameLoadingWindow->Hide();
        CreateWindows();
        bool anyProfile = profileManager && !profileManager->GetProfiles().empty();
        if (anyProfile) {
            ShowWindow(mainMenuWindow);
        } else {
            ShowWindow(welcomeWindow);
        }
        ShowCursor(true);
    }
}

void GameBase::HandleWelcomeWindowResult() {
    switch (PassResult(welcomeWindow)) {
        case R::ToMainMenu:
            welcomeWindow->Hide();
            ShowWindow(mainMenuWindow);
            break;
        case R::ToExit:
            welcomeWindow->Hide();
            ShowWindow(exitWindow, 1);
            break;
        default:
            break;
    }
}

void GameBase::HandleExitWindowResult() {
    switch (PassResult(exitWindow)) {
        case R::ToWelcome:
            exitWindow->Hide();
            ShowWindow(welcomeWindow);
            break;
        case R::ToMainMenu:
            exitWindow->Hide();
            ShowWindow(mainMenuWindow);
            break;
        case R::ToNewProfile:
            exitWindow->Hide();
            ShowWindow(newProfileWindow, 0);
            break;
        case R::Quit:
            engine->Quit();
            break;
        default:
            break;
    }
}

void GameBase::HandleMainMenuWindowResult() {
    switch (PassResult(mainMenuWindow)) {
        case R::ToExit:
            mainMenuWindow->Hide();
            ShowWindow(exitWindow, 2);
            break;
        case R::ToProfiles:
            mainMenuWindow->Hide();
            ShowWindow(profilesWindow);
            break;
        case R::ToHighScores:
            mainMenuWindow->Hide();
            ShowWindow(highScoresWindow, 2, nullptr);
            break;
        case R::ToOptions:
            mainMenuWindow->Hide();
            ShowWindow(optionsWindow);
            break;
        case R::ToHelp:
            mainMenuWindow->Hide();
            ShowWindow(helpWindow);
            break;
        case R::StartGame: {
            mainMenuWindow->Hide();
            ProfileBase* profile = GetCurrentProfile();
            if (profile && profile->gameInProgress) {
                ShowWindow(continueGameLogicWindow);
            } else {
                if (profile) {
                    profile->ResetGame();
                }
                ShowWindow(startGameLogicWindow, 2);
            }
            break;
        }
        default:
            break;
    }
}

void GameBase::HandleProfilesWindowResult() {
    switch (PassResult(profilesWindow)) {
        case R::ToMainMenu:
            profilesWindow->Hide();
            ShowWindow(mainMenuWindow);
            break;
        case R::ToNewProfile:
            profilesWindow->Hide();
            ShowWindow(newProfileWindow, 1);
            break;
        case R::ToRenameProfile:
            profilesWindow->Hide();
            ShowWindow(renameProfileWindow, 1, profilesWindow->GetSelectedName());
            break;
        case R::ToDeleteProfile:
            profilesWindow->Hide();
            ShowWindow(deleteProfileWindow, profilesWindow->GetSelectedName());
            break;
        default:
            break;
    }
}

void GameBase::HandleNewProfileWindowResult() {
    switch (PassResult(newProfileWindow)) {
        case R::ToExit:
            newProfileWindow->Hide();
            ShowWindow(exitWindow, 3);
            break;
        case R::ToProfiles:
            newProfileWindow->Hide();
            ShowWindow(profilesWindow);
            break;
        case R::ToNameConflict:
            newProfileWindow->Hide();
            ShowWindow(profileNameConflictWindow, 3);
            break;
        default:
            break;
    }
}

void GameBase::HandleRenameProfileWindowResult() {
    switch (PassResult(renameProfileWindow)) {
        case R::ToNameConflict:
            renameProfileWindow->Hide();
            ShowWindow(profileNameConflictWindow, 4);
            break;
        case R::ToProfiles:
            renameProfileWindow->Hide();
            ShowWindow(profilesWindow);
            break;
        default:
            break;
    }
}

void GameBase::HandleDeleteProfileWindowResult() {
    switch (PassResult(deleteProfileWindow)) {
        case R::ToProfiles:
            deleteProfileWindow->Hide();
            ShowWindow(profilesWindow);
            break;
        case R::ToNewProfile:
            deleteProfileWindow->Hide();
            ShowWindow(newProfileWindow, 1);
            break;
        default:
            break;
    }
}

void GameBase::HandleProfileNameConflictWindowResult() {
    switch (PassResult(profileNameConflictWindow)) {
        case R::ToNewProfile:
            profileNameConflictWindow->Hide();
            ShowWindow(newProfileWindow, 0);
            break;
        case R::ToRenameProfile:
            profileNameConflictWindow->Hide();
            ShowWindow(renameProfileWindow, 0, std::u16string());
            break;
        default:
            break;
    }
}

void GameBase::HandleStartGameLogicWindowResult() {
    switch (PassResult(startGameLogicWindow)) {
        case R::ToMainMenu:
            startGameLogicWindow->Hide();
            ShowWindow(mainMenuWindow);
            break;
        case R::StartGame: {
            // The level before the previous one is released; the one just left stays loaded
            // while the next one loads.
            delete previousLevelData;
            previousLevelData = levelData;
            LevelPosition p = CurrentPosition();
            const StageRecordBase* stage =
                levelManager ? levelManager->GetStageRecord(p.stage) : nullptr;
            const LevelRecordBase* level =
                levelManager ? levelManager->GetLevelRecordBase(p.stage, p.level) : nullptr;
            levelData = CreateGameLogicData(stage, level);
            startGameLogicWindow->Hide();
            ShowWindow(gameLogicLoadingWindow, levelData);
            break;
        }
        default:
            break;
    }
}

void GameBase::HandleContinueGameLogicWindowResult() {
    switch (PassResult(continueGameLogicWindow)) {
        case R::ToMainMenu:
            continueGameLogicWindow->Hide();
            ShowWindow(mainMenuWindow);
            break;
        case R::NewGame:
            if (ProfileBase* profile = GetCurrentProfile()) {
                profile->gameInProgress = false;
                profile->Save();
                profile->ResetGame();
            }
            continueGameLogicWindow->Hide();
            ShowWindow(startGameLogicWindow, 6);
            break;
        case R::ContinueGame:
            continueGameLogicWindow->Hide();
            ShowWindow(startGameLogicWindow, 6);
            break;
        default:
            break;
    }
}

void GameBase::HandleHighScoresWindowResult() {
    if (PassResult(highScoresWindow) == R::ToMainMenu) {
        highScoresWindow->Hide();
        ShowWindow(mainMenuWindow);
    }
}

void GameBase::HandleOptionsWindowResult() {
    if (PassResult(optionsWindow) == R::ToMainMenu) {
        optionsWindow->Hide();
        // A language chosen in the options greets the player in the main menu already.
        if (config && !config->IsReady("g_update_language")) {
            config->SetReady("g_update_language", true);
            SwitchLanguage();
        }
        ShowWindow(mainMenuWindow);
    }
}

void GameBase::HandleHelpWindowResult() {
    switch (PassResult(helpWindow)) {
        case R::ToMainMenu:
            helpWindow->Hide();
            ShowWindow(mainMenuWindow);
            break;
        case R::Resume:
            // Opened from a level: back to it.
            helpWindow->Hide();
            if (gameLogicWindow) {
                gameLogicWindow->SetActive(true);
            }
            if (gameLogic) {
                gameLogic->SetState(GameLogicBase::Playing);
            }
            break;
        default:
            break;
    }
}

// ---- the level ------------------------------------------------------------------------

void GameBase::HandleGameLogicLoadingWindowResult() {
    if (PassResult(gameLogicLoadingWindow) != R::Done) {
        return;
    }
    gameLogicLoadingWindow->Hide();
    ShowCursor(true);
    LevelPosition p = CurrentPosition();
    const StageRecordBase* stage = levelManager ? levelManager->GetStageRecord(p.stage) : nullptr;
    const LevelRecordBase* level =
        levelManager ? levelManager->GetLevelRecordBase(p.stage, p.level) : nullptr;
    ProfileBase* profile = GetCurrentProfile();
    DeleteGameLogic();
    gameLogic = CreateGameLogic(stage, level, profile ? profile->carriedValue : 3);
    ShowWindow(gameLogicWindow, gameLogic);
}

void GameBase::HandleGameLogicWindowResult() {
    auto suspend = [this](auto* dialog) {
        if (gameLogicWindow) {
            gameLogicWindow->SetActive(false);
        }
        ShowWindow(dialog);
        if (gameLogic) {
            gameLogic->SetState(GameLogicBase::Paused);
        }
    };
    switch (PassResult(gameLogicWindow)) {
        case R::ToExit:
            suspend(gameLogicGameExitWindow);
            break;
        case R::Pause:
            suspend(gameLogicPauseWindow);
            break;
        case R::ToGameMenu:
            suspend(gameLogicMenuWindow);
            break;
        case R::ToHelp:
            // Help from the level pauses it, as the other dialogs over it do.
            if (helpWindow) {
                if (gameLogicWindow) {
                    gameLogicWindow->SetActive(false);
                }
                helpWindow->ShowOverLevel();
                if (gameLogic) {
                    gameLogic->SetState(GameLogicBase::Paused);
                }
            }
            break;
        default:
            break;
    }
    if (gameLogic && gameLogic->IsStateChanged()) {
        // Cleared now so that a later pass of this frame does not act on it again.
        gameLogic->ClearStateChanged();
        if (gameLogic->GetState() == GameLogicBase::Won) {
            OnLevelWon();
        } else if (gameLogic->GetState() == GameLogicBase::Lost) {
            OnLevelLost();
        }
    }
}

void GameBase::HandleGameLogicPauseWindowResult() {
    if (PassResult(gameLogicPauseWindow) == R::Resume) {
        gameLogicPauseWindow->Hide();
        if (gameLogicWindow) {
            gameLogicWindow->SetActive(true);
        }
        if (gameLogic) {
            gameLogic->SetState(GameLogicBase::Playing);
        }
    }
}

void GameBase::HandleGameLogicMenuWindowResult() {
    switch (PassResult(gameLogicMenuWindow)) {
        case R::Resume:
            gameLogicMenuWindow->Hide();
            if (gameLogicWindow) {
                gameLogicWindow->SetActive(true);
            }
            if (gameLogic) {
                gameLogic->SetState(GameLogicBase::Playing);
            }
            break;
        case R::ToMenuExit:
            gameLogicMenuWindow->Hide();
            ShowWindow(gameLogicMenuExitWindow);
            break;
        default:
            break;
    }
}

void GameBase::HandleGameLogicMenuExitWindowResult() {
    switch (PassResult(gameLogicMenuExitWindow)) {
        case R::ToGameMenu:
            gameLogicMenuExitWindow->Hide();
            ShowWindow(gameLogicMenuWindow);
            break;
        case R::ToMainMenu:
            gameLogicMenuExitWindow->Hide();
            HideWindow(gameLogicWindow);
            DeleteGameLogic();
            ShowWindow(mainMenuWindow);
            break;
        default:
            break;
    }
}

void GameBase::HandleGameLogicGameExitWindowResult() {
    switch (PassResult(gameLogicGameExitWindow)) {
        case R::Resume:
            gameLogicGameExitWindow->Hide();
            if (gameLogicWindow) {
                gameLogicWindow->SetActive(true);
            }
            if (gameLogic) {
                gameLogic->SetState(GameLogicBase::Playing);
            }
            break;
        case R::Quit:
            engine->Quit();
            break;
        default:
            break;
    }
}

void GameBase::OnLevelWon() {
    if (gameLogicWindow) {
        gameLogicWindow->SetActive(false);
    }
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
        profile->totalScore += gameLogic->GetScoreKeeper().GetScore();
        gameLogic->GetScoreKeeper().SetScore(0);
    }
    if (profile) {
        profile->gameInProgress = !lastOfGame;
        profile->Save();
    }
    ShowWindow(levelCompleteWindow);
}

void GameBase::OnLevelLost() {
    if (gameLogicWindow) {
        gameLogicWindow->SetActive(false);
    }
    if (ProfileBase* profile = GetCurrentProfile()) {
        profile->gameInProgress = false;
        profile->Save();
    }
    ShowWindow(gameOverWindow);
}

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
    HideWindow(gameLogicWindow);
    DeleteGameLogic();
    ShowWindow(startGameLogicWindow, 2);
}

// ---- the end of a level ---------------------------------------------------------------

void GameBase::HandleLevelCompleteWindowResult() {
    if (PassResult(levelCompleteWindow) != R::Done) {
        return;
    }
    levelCompleteWindow->Hide();
    LevelPosition p = GameLogicPosition();
    if (levelManager && levelManager->IsLastOfStage(p.stage, p.level)) {
        ShowWindow(stageCompleteWindow);
    } else {
        HideWindow(gameLogicWindow);
        DeleteGameLogic();
        ShowWindow(startGameLogicWindow, 7);
    }
}

void GameBase::HandleStageCompleteWindowResult() {
    if (PassResult(stageCompleteWindow) != R::Done) {
        return;
    }
    stageCompleteWindow->Hide();
    HideWindow(gameLogicWindow);
    LevelPosition p = GameLogicPosition();
    DeleteGameLogic();
    if (levelManager && levelManager->IsLastOfGame(p.stage, p.level)) {
        ShowWindow(gameCompleteWindow);
    } else {
        ShowWindow(startGameLogicWindow, 8);
    }
}

void GameBase::HandleGameCompleteWindowResult() {
    if (PassResult(gameCompleteWindow) != R::Done) {
        return;
    }
    gameCompleteWindow->Hide();
    ProfileBase* profile = GetCurrentProfile();
    if (!profile || profile->totalScore == 0) {
        ShowWindow(mainMenuWindow);
        return;
    }
    const HighScoreEntry* entry = nullptr;
    if (highScores) {
        entry = highScores->AddEntry(static_cast<std::uint32_t>(profile->totalScore),
                                     profile->GetName());
    }
    ShowWindow(highScoresWindow, 9, entry);
}

void GameBase::HandleGameOverWindowResult() {
    const R result = PassResult(gameOverWindow);
    if (result != R::Done && result != R::TryAgain) {
        return;
    }
    gameOverWindow->Hide();
    ProfileBase* profile = GetCurrentProfile();
    int score = (gameLogic ? gameLogic->GetScoreKeeper().GetScore() : 0) +
                (profile ? profile->totalScore : 0);
    const HighScoreEntry* entry = nullptr;
    if (score != 0 && profile && highScores) {
        entry = highScores->AddEntry(static_cast<std::uint32_t>(score), profile->GetName());
    }
    if (result == R::TryAgain) {
        // The same level at once: the new game the menus would start, without the menus.
        if (profile) {
            profile->ResetGame();
            profile->Save();
        }
        if (startGameLogicWindow) {
            startGameLogicWindow->SetResult(R::StartGame);
        }
    } else if (score != 0 && profile) {
        ShowWindow(highScoresWindow, 10, entry);
    } else {
        ShowWindow(mainMenuWindow);
    }
    HideWindow(gameLogicWindow);
    DeleteGameLogic();
}

}  // namespace GameFramework
