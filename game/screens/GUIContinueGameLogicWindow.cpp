/*
 * Builds the big-frame screen that offers to continue the current profile's game, start a new one
 * or go back to the main menu. The constructor makes three slot buttons and two column windows.
 * Show reads the current profile once and turns its stage, level and score into text. Update then
 * queues the labels and that text on each frame the window is on screen, and maps a clicked button
 * to a window result. Show must run before Update has values to draw, and without a profile the
 * value column stays empty.
 */
#include "game/screens/GUIContinueGameLogicWindow.h"

#include <string>

#include "engine/gui/GUIManager.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"

namespace Dewdrop {

using namespace VarnelEngine;
using GameFramework::WindowResult;

namespace {

// Widens each byte to one UTF-16 unit of the same value, so the input must be ASCII; here it only
// gets std::to_string output and "-".
std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

GUIContinueGameLogicWindow::GUIContinueGameLogicWindow(GUIWindow* parent, Engine* engine,
                                                       GameFramework::SoundBank* soundBank,
                                                       const GameData* models,
                                                       GUIMenuWindowManager* manager,
                                                       GameFramework::ProfileManagerBase* profiles)
    : GUIMenuScreen(BigFrame, parent, engine, soundBank, models, manager), profiles(profiles) {
    SetTitle("CONTINUE_GAME_LOGIC_TITLE");
    continueButton = CreateBigSlotButton(2, "CONTINUE_GAME_LOGIC_CONTINUE_GAME");
    newGameButton = CreateBigSlotButton(1, "CONTINUE_GAME_LOGIC_NEW_GAME");
    cancelButton = CreateBigSlotButton(0, "CANCEL");
    SetFocusButtons(cancelButton, continueButton);
    if (guiManager) {
        // Labels and values live in separate child windows of the frame so that in Update labels
        // can be left-aligned and values right-aligned at the same heights; without a GUI manager
        // both stay null.
        labelColumn = guiManager->CreateWindow(WINDOW_VISIBLE, {294, 0}, {0, 0}, GetFrameWindow());
        valueColumn = guiManager->CreateWindow(WINDOW_VISIBLE, {505, 0}, {0, 0}, GetFrameWindow());
    }
}

GUIContinueGameLogicWindow::~GUIContinueGameLogicWindow() {
    if (guiManager) {
        // Only the two column windows made in the constructor are destroyed here, through the same
        // GUI manager that created them.
        for (GUIWindow* w : {labelColumn, valueColumn}) {
            if (w) {
                guiManager->DestroyWindow(w);
            }
        }
    }
}

void GUIContinueGameLogicWindow::Show() {
    GUIContinueGameLogicWindowBase::Show();
    // Cleared first so that a profile shown earlier leaves no values behind when there is no
    // current profile now.
    levelText.clear();
    scoreText.clear();
    if (auto* profile = profiles ? profiles->GetCurrentProfile() : nullptr) {
        // Stage and level are stored zero-based and shown one-based: stage 0, level 4 gives "1-5";
        // a total score of 1200 gives "1200".
        levelText = Ascii(std::to_string(profile->currentStage + 1) + "-" +
                          std::to_string(profile->currentLevel + 1));
        scoreText = Ascii(std::to_string(profile->totalScore));
    }
    RequestShow();
}

void GUIContinueGameLogicWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    // Three body lines, index 0 to 2, at y = 238, 215 and 192, 23 apart.
    for (int i = 0; i < 3; ++i) {
        QueueBodyLine("CONTINUE_GAME_LOGIC_TEXT_", 238 - 23 * float(i), i);
    }
    // Labels and values share the heights 276 and 253, so each label lines up with its value in
    // the other column.
    QueueText(labelColumn, {0, 276}, TEXT_ALIGN_LEFT, kBodyFont,
              Text("CONTINUE_GAME_LOGIC_LEVEL") + u":");
    QueueText(labelColumn, {0, 253}, TEXT_ALIGN_LEFT, kBodyFont,
              Text("CONTINUE_GAME_LOGIC_SCORE") + u":");
    QueueText(valueColumn, {0, 276}, TEXT_ALIGN_RIGHT, kValueFont, levelText);
    QueueText(valueColumn, {0, 253}, TEXT_ALIGN_RIGHT, kValueFont, scoreText);

    // Text is queued whenever the window is on screen, but clicks are read only when Interactive()
    // returns true.
    if (!Interactive()) {
        return;
    }
    // The else-if chain sets at most one result per frame, checked in the order continue, new
    // game, cancel.
    if (Clicked(continueButton)) {
        SetResult(WindowResult::ContinueGame);
    } else if (Clicked(newGameButton)) {
        SetResult(WindowResult::NewGame);
    } else if (Clicked(cancelButton)) {
        SetResult(WindowResult::ToMainMenu);
    }
}

}  // namespace Dewdrop
