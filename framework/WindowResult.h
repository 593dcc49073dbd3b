#pragma once

namespace GameFramework {

// What a screen asks for when the player has made a choice. A window never opens another
// window: it stores one of these and the game object's result handlers act on it.
enum class WindowResult : int {
    None = 0,
    Done = 1,
    ToWelcome = 2,
    ToMainMenu = 3,
    ToExit = 4,
    ToProfiles = 5,
    ToNewProfile = 6,
    ToRenameProfile = 7,
    ToDeleteProfile = 8,
    ToNameConflict = 9,
    ToHighScores = 10,
    ToOptions = 11,
    ToHelp = 12,
    NewGame = 13,
    ContinueGame = 14,
    Pause = 15,
    ToGameMenu = 16,
    ToMenuExit = 17,
    Resume = 18,
    ToStageComplete = 19,
    Quit = 21,
    StartGame = 22,
    ToUpgrade = 23,
    ToIntroduction = 24,
    ToRelax = 25,
    TryAgain = 26
};

}  // namespace GameFramework
