#pragma once

#include "framework/GUIGameCompleteWindowBase.h"
#include "game/screens/GUIMenuScreen.h"
#include "game/screens/PagedText.h"

namespace Dewdrop {

// The story's end, shown page by page the first time the game is completed.
class GUIGameCompleteWindow : public GUIMenuScreen<GameFramework::GUIGameCompleteWindowBase> {
public:
    GUIGameCompleteWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                          GameFramework::SoundBank* soundBank, const GameData* models,
                          GUIMenuWindowManager* manager);
    ~GUIGameCompleteWindow() override;

    void Update() override;
    void Show() override;

    const PagedText& GetPages() const { return pages; }
    GUIControl* GetButton() const { return button; }

private:
    GUIControl* button = nullptr;
    PagedText pages;
    bool firstUpdate = false;
};

}  // namespace Dewdrop
