#pragma once

#include "framework/GUIGameLogicLoadingWindowBase.h"

namespace Dewdrop {

// Loads the level's data while the loading text is up; reports Done in the frame in which
// the load ran.
class GUIGameLogicLoadingWindow : public GameFramework::GUIGameLogicLoadingWindowBase {
public:
    explicit GUIGameLogicLoadingWindow(VarnelEngine::Engine* engine);
    ~GUIGameLogicLoadingWindow() override;

    void Update() override;
    void Show(GameFramework::GameLogicDataBase* data) override;
    void Hide() override;

private:
    bool loaded = false;
};

}  // namespace Dewdrop
