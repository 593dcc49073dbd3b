/*
 * Declares the introduction screen. Its story text goes through a PagedText that Show restarts and
 * Update runs, and its CONTINUE button either moves the pages on or starts the game.
 */
#pragma once

#include "framework/GUIIntroductionWindowBase.h"
#include "game/screens/GUIMenuScreen.h"
#include "game/screens/PagedText.h"

namespace Dewdrop {

// The story's beginning, shown page by page before the first game.
class GUIIntroductionWindow : public GUIMenuScreen<GameFramework::GUIIntroductionWindowBase> {
public:
    GUIIntroductionWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                          GameFramework::SoundBank* soundBank, const GameData* models,
                          GUIMenuWindowManager* manager);
    ~GUIIntroductionWindow() override;

    void Update() override;
    void Show() override;

    const PagedText& GetPages() const { return pages; }
    GUIControl* GetButton() const { return button; }

private:
    // Set once by the constructor to the CONTINUE slot button.
    GUIControl* button = nullptr;
    PagedText pages;
};

}  // namespace Dewdrop
