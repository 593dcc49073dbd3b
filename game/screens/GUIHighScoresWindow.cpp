/*
 * Draws the high score table in three zero-size column windows: rank right-aligned at x 296, name
 * left-aligned at 301 and score right-aligned at 525, so the texts line up against those edges.
 * Update queues the rows every frame and marks the entry passed to Show with its own font. On the
 * button it chooses between the relax offer and the main menu. The columns are created and
 * destroyed only when a GUI manager exists.
 */
#include "game/screens/GUIHighScoresWindow.h"

#include <string>

#include "engine/gui/GUIManager.h"
#include "framework/HighScoresTable.h"
#include "framework/ProfileManagerBase.h"
#include "game/GUIControl.h"
#include "game/Profile.h"

namespace Dewdrop {

using namespace VarnelEngine;
using GameFramework::WindowResult;

namespace {

// Widens each byte to one UTF-16 unit, which is enough for the digits and dots of the rank and
// score texts.
std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

GUIHighScoresWindow::GUIHighScoresWindow(GUIWindow* parent, Engine* engine,
                                         GameFramework::SoundBank* soundBank,
                                         const GameData* models, GUIMenuWindowManager* manager,
                                         GameFramework::ProfileManagerBase* profiles,
                                         const GameFramework::HighScoresTable* table)
    : GUIMenuScreen(BigFrame, parent, engine, soundBank, models, manager),
      profiles(profiles),
      table(table) {
    SetTitle("HIGH_SCORES_TITLE");
    button = CreateBigSlotButton(0, "BACK");
    SetFocusButtons(button, button);
    if (guiManager) {
        // Zero-size columns: texts align against their x.
        positionColumn =
            guiManager->CreateWindow(WINDOW_VISIBLE, {296, 0}, {0, 0}, GetFrameWindow());
        nameColumn = guiManager->CreateWindow(WINDOW_VISIBLE, {301, 0}, {0, 0}, GetFrameWindow());
        scoreColumn = guiManager->CreateWindow(WINDOW_VISIBLE, {525, 0}, {0, 0}, GetFrameWindow());
    }
}

GUIHighScoresWindow::~GUIHighScoresWindow() {
    if (guiManager) {
        for (GUIWindow* w : {positionColumn, nameColumn, scoreColumn}) {
            if (w) {
                guiManager->DestroyWindow(w);
            }
        }
    }
}

void GUIHighScoresWindow::Show(GameFramework::HighScoresOrigin mode,
                               const GameFramework::HighScoreEntry* entry) {
    GUIHighScoresWindowBase::Show(mode, entry);
    SetCaption(button, mode == GameFramework::HighScoresOrigin::MainMenu ? "BACK" : "OK");
    RequestShow();
}

void GUIHighScoresWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    const auto* entries = table ? &table->GetEntries() : nullptr;
    if (!entries || entries->empty()) {
        QueueTextKey(GetFrameWindow(), {0, 233}, TEXT_ALIGN_HCENTER, kEntryFont,
                     "HIGH_SCORES_NO_RECORDS");
    } else {
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const GameFramework::HighScoreEntry& e = (*entries)[i];
            // Rows step down 21 units from y 358, so the third entry (i 2) sits at 316.
            const float y = 358 - 21 * float(i);
            // Compared by address, so only the table's own element that was passed to Show is
            // highlighted, not an entry with equal values.
            const int font = &e == entry ? kNewEntryFont : kEntryFont;
            QueueText(positionColumn, {0, y}, TEXT_ALIGN_RIGHT, font,
                      Ascii(std::to_string(i + 1) + "."));
            QueueText(nameColumn, {0, y}, TEXT_ALIGN_LEFT, font, e.name);
            QueueText(scoreColumn, {0, y}, TEXT_ALIGN_RIGHT, font, Ascii(std::to_string(e.score)));
        }
    }
    if (!Interactive()) {
        return;
    }
    if (!Clicked(button)) {
        return;
    }
    // The relax offer needs the game's own Profile type; with any other profile, or none, the cast
    // gives null and the button leads to the main menu.
    auto* profile = dynamic_cast<Profile*>(profiles ? profiles->GetCurrentProfile() : nullptr);
    if (mode == GameFramework::HighScoresOrigin::GameOver && profile &&
        profile->relaxOfferPending && !profile->relaxMode) {
        // The pending flag is cleared and saved before the result is set, so a later game over
        // does not repeat the offer unless the flag is set again.
        profile->relaxOfferPending = false;
        profile->Save();
        SetResult(WindowResult::ToRelax);
    } else {
        SetResult(WindowResult::ToMainMenu);
    }
}

}  // namespace Dewdrop
