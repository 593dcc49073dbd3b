#pragma once

#include "framework/GUIGameLogicLoadingWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace Dewdrop {

// The big window with "LOADING" while a level's data loads. The load starts once the text
// has been drawn in full, so that it is on screen for as long as the load runs; Done is
// reported in the frame in which the load ran. Without a menu manager (tests) the load runs
// at once.
class GUIGameLogicLoadingWindow
    : public GUIMenuScreen<GameFramework::GUIGameLogicLoadingWindowBase> {
public:
    explicit GUIGameLogicLoadingWindow(VarnelEngine::Engine* engine,
                                       VarnelEngine::GUIWindow* parent = nullptr,
                                       GameFramework::SoundBank* soundBank = nullptr,
                                       const GameData* models = nullptr,
                                       GUIMenuWindowManager* manager = nullptr);
    ~GUIGameLogicLoadingWindow() override;

    void Update() override;
    void Show(GameFramework::GameLogicDataBase* data) override;
    void Hide() override;

    // The text has been drawn at full strength; the load starts in the next update.
    bool IsTextShown() const { return textShown; }

private:
    bool loaded = false;
    bool textShown = false;
};

}  // namespace Dewdrop
