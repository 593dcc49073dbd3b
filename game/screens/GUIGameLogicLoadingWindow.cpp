#include "game/screens/GUIGameLogicLoadingWindow.h"

#include "framework/GameLogicDataBase.h"

namespace Dewdrop {

GUIGameLogicLoadingWindow::GUIGameLogicLoadingWindow(VarnelEngine::Engine* engine)
    : GUIGameLogicLoadingWindowBase(engine) {}

GUIGameLogicLoadingWindow::~GUIGameLogicLoadingWindow() = default;

void GUIGameLogicLoadingWindow::Show(GameFramework::GameLogicDataBase* value) {
    GUIGameLogicLoadingWindowBase::Show(value);
    loaded = false;
}

void GUIGameLogicLoadingWindow::Hide() {
    GUIGameLogicLoadingWindowBase::Hide();
    loaded = false;
}

void GUIGameLogicLoadingWindow::Update() {
    result = GameFramework::WindowResult::None;
    if (!shown || !data || loaded) {
        return;
    }
    RunLoading(data);
    loaded = true;
    result = GameFramework::WindowResult::Done;
}

}  // namespace Dewdrop
