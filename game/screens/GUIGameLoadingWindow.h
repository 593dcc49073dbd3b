#pragma once

#include "framework/GUIGameLoadingWindowBase.h"

namespace Dewdrop {

class GUIBackgroundWindow;

// Loads the shared game data after the logos; reports Done in the frame in which the load
// ran.
class GUIGameLoadingWindow : public GameFramework::GUIGameLoadingWindowBase {
public:
    explicit GUIGameLoadingWindow(VarnelEngine::Engine* engine);
    ~GUIGameLoadingWindow() override;

    void Update() override;
    void Show(GameFramework::GameDataBase* data) override;
    void Hide() override;

    // With a background, the load waits until it has printed "LOADING" and asks for the data,
    // and the background is told when the data is there.
    void SetBackground(GUIBackgroundWindow* value) { background = value; }

    // Seconds the last load took (for the log and the benchmarks).
    double GetLoadSeconds() const { return loadSeconds; }

private:
    GUIBackgroundWindow* background = nullptr;
    bool loaded = false;
    double loadSeconds = 0.0;
};

}  // namespace Dewdrop
