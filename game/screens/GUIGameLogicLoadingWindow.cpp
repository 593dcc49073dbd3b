/*
 * Shows "LOADING" in the big frame and loads a level's data once per Show. Update queues the text
 * on every on-screen frame. With a menu manager it first waits for a frame in which the menu is
 * shown and fully opaque, then loads in a later update and reports Done. Show and Hide both clear
 * the two flags so that a later Show starts over.
 */
#include "game/screens/GUIGameLogicLoadingWindow.h"

#include "framework/GameLogicDataBase.h"

namespace Dewdrop {

namespace {
// The middle of the big window's text area.
constexpr float kTextY = 130;
}  // namespace

GUIGameLogicLoadingWindow::GUIGameLogicLoadingWindow(VarnelEngine::Engine* engine,
                                                     VarnelEngine::GUIWindow* parent,
                                                     GameFramework::SoundBank* soundBank,
                                                     const GameData* models,
                                                     GUIMenuWindowManager* manager)
    : GUIMenuScreen(BigFrame, parent, engine, soundBank, models, manager) {
    UseEngine(engine);
}

GUIGameLogicLoadingWindow::~GUIGameLogicLoadingWindow() = default;

void GUIGameLogicLoadingWindow::Show(GameFramework::GameLogicDataBase* value) {
    GUIGameLogicLoadingWindowBase::Show(value);
    RequestShow();
    loaded = false;
    textShown = false;
}

void GUIGameLogicLoadingWindow::Hide() {
    GUIMenuScreen::Hide();
    loaded = false;
    textShown = false;
}

void GUIGameLogicLoadingWindow::Update() {
    const bool onScreen = BeginUpdate();
    if (onScreen) {
        // Queued even after the load, so the text stays until the window is hidden.
        QueueTextKey(GetFrameWindow(), {0, kTextY}, VarnelEngine::TEXT_ALIGN_HCENTER, kCaptionFont,
                     "LOADING");
    }
    if (!shown || !data || loaded) {
        return;
    }
    // textShown is taken from this frame's state and the method returns, so the load always falls
    // in a later update than the full-strength frame.
    if (manager && !textShown) {
        // Drawn at full strength in this frame; the load waits for the next one.
        textShown = IsMenuShown() && onScreen && GetAlpha() >= 1.0f;
        return;
    }
    // Without a manager this runs on the first update after Show that has data.
    RunLoading(data);
    loaded = true;
    result = GameFramework::WindowResult::Done;
}

}  // namespace Dewdrop
