/*
 * Declares the level loading screen, which keeps the level data it loads until it is hidden.
 */
#pragma once

#include "framework/GUILoadingWindowBase.h"

namespace GameFramework {
class GameLogicDataBase;
}  // namespace GameFramework

namespace GameFramework {

// Loads one level's data; reports Done when loaded.
class GUIGameLogicLoadingWindowBase : public GUILoadingWindowBase {
public:
    explicit GUIGameLogicLoadingWindowBase(VarnelEngine::Engine* engine = nullptr)
        : GUILoadingWindowBase(engine) {}
    ~GUIGameLogicLoadingWindowBase() override;

    // The data is borrowed; Show only records it and marks the window shown.
    virtual void Show(GameLogicDataBase* data) {
        this->data = data;
        shown = true;
    }
    // The base Hide resets the load-done flag before the pointer is cleared.
    void Hide() override {
        GUILoadingWindowBase::Hide();
        data = nullptr;
    }
    GameLogicDataBase* GetData() const { return data; }

protected:
    GameLogicDataBase* data{};
};

}  // namespace GameFramework
