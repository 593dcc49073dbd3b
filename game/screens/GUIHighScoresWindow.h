/*
 * Declares the high scores screen. It reads its rows from a table and the current profile from a
 * profile manager; both are given to the constructor, may be null, and are not deleted by the
 * screen.
 */
#pragma once

#include "framework/GUIHighScoresWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace GameFramework {
class HighScoresTable;
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// The best scores in three columns; the entry just added stands out.
class GUIHighScoresWindow : public GUIMenuScreen<GameFramework::GUIHighScoresWindowBase> {
public:
    // The font for ordinary rows; the row of the entry passed to Show uses kNewEntryFont instead.
    static constexpr int kEntryFont = 3;
    static constexpr int kNewEntryFont = 4;

    GUIHighScoresWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                        GameFramework::SoundBank* soundBank, const GameData* models,
                        GUIMenuWindowManager* manager, GameFramework::ProfileManagerBase* profiles,
                        const GameFramework::HighScoresTable* table);
    ~GUIHighScoresWindow() override;

    void Update() override;
    void Show(GameFramework::HighScoresOrigin mode,
              const GameFramework::HighScoreEntry* entry) override;

    GUIControl* GetButton() const { return button; }

private:
    GameFramework::ProfileManagerBase* profiles;
    const GameFramework::HighScoresTable* table;
    GUIControl* button = nullptr;
    // Zero-size anchor windows that the row texts align against; these stay null without a GUI
    // manager.
    VarnelEngine::GUIWindow* positionColumn = nullptr;
    VarnelEngine::GUIWindow* nameColumn = nullptr;
    VarnelEngine::GUIWindow* scoreColumn = nullptr;
};

}  // namespace Dewdrop
