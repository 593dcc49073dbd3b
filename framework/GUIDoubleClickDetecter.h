#pragma once

#include <vector>

namespace VarnelEngine {
class Controls;
class GUIWindow;
class TimerManager;
}  // namespace VarnelEngine

namespace GameTools {

// Press, release, press, release on one registered window within 0.6 s.
class GUIDoubleClickDetecter {
public:
    static constexpr float kInterval = 0.6f;

    GUIDoubleClickDetecter(VarnelEngine::TimerManager* timerManager,
                           VarnelEngine::Controls* controls);
    virtual ~GUIDoubleClickDetecter() = default;

    void Register(VarnelEngine::GUIWindow* window);
    void Unregister(VarnelEngine::GUIWindow* window);
    // Once per frame after the GUI update.
    void Update();

    bool IsDoubleClicked() const { return doubleClicked; }
    VarnelEngine::GUIWindow* GetTarget() const { return target; }

private:
    VarnelEngine::GUIWindow* HitWindow() const;

    VarnelEngine::TimerManager* timerManager;
    VarnelEngine::Controls* controls;
    std::vector<VarnelEngine::GUIWindow*> windows;
    float firstPressTime = -1;
    bool heldLastFrame = false;
    unsigned releaseCount = 0;
    bool doubleClicked = false;
    VarnelEngine::GUIWindow* target = nullptr;
};

}  // namespace GameTools
