/*
 * Loads the shared game data once per Show and reports Done for that one frame. Update clears the
 * result each frame, then runs the load when the window is shown, has data and hasn't loaded yet,
 * and, with a background set, when the background is ready for it. The load is timed with a steady
 * clock and logged, and the background is flagged so it doesn't ask again.
 */
#include "game/screens/GUIGameLoadingWindow.h"

#include <chrono>
#include <cstdio>

#include "engine/kernel/MessageManager.h"
#include "framework/GameDataBase.h"
#include "game/screens/GUIBackgroundWindow.h"

namespace Dewdrop {

GUIGameLoadingWindow::GUIGameLoadingWindow(VarnelEngine::Engine* engine)
    : GUIGameLoadingWindowBase(engine) {}

GUIGameLoadingWindow::~GUIGameLoadingWindow() = default;

void GUIGameLoadingWindow::Show(GameFramework::GameDataBase* value) {
    GUIGameLoadingWindowBase::Show(value);
    // Show and Hide both clear loaded so that the next Show loads again.
    loaded = false;
}

void GUIGameLoadingWindow::Hide() {
    GUIGameLoadingWindowBase::Hide();
    loaded = false;
}

void GUIGameLoadingWindow::Update() {
    result = GameFramework::WindowResult::None;
    // The cursor's effects join here with the game cursor.
    if (!shown || !data || loaded) {
        return;
    }
    // With a background, the load waits for its state to be 3 with loadingReady set and dataLoaded
    // still clear; without one it runs at once.
    if (background &&
        !(background->GetState() == 3 && background->loadingReady && !background->dataLoaded)) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    RunLoading(data);
    loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (messageManager) {
        char line[64];
        // snprintf cuts the message to fit the 64-byte buffer; 1.234 s is written as "1.23 s".
        std::snprintf(line, sizeof line, "Game data loaded in %.2f s", loadSeconds);
        messageManager->Message(line);
    }
    loaded = true;
    if (background) {
        background->dataLoaded = true;
    }
    result = GameFramework::WindowResult::Done;
}

}  // namespace Dewdrop
