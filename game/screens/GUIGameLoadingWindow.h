#pragma once

#include "framework/GUIGameLoadingWindowBase.h"

namespace Dewdrop {

// Loads the shared game data after the logos; reports Done in the frame in which the load
// ran.
class GUIGameLoadingWindow : public GameFramework::GUIGameLoadingWindowBase {
public:
    explicit GUIGameLoadingWindow(VarnelEngine::Engine* engine);
    ~GUIGameLoadingWindow() override;

    void Update() override;
    void Show(GameFramework::GameDataBase* data) override;
    void Hide() override;

    // Seconds the last load took (for the log and the benchmarks).
    double GetLoadSeconds() const { return loadSeconds; }

private:
    bool loaded = false;
    double loadSeconds = 0.0;
};

}  // namespace Dewdrop
