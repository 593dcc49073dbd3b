#pragma once

#include "framework/GUILoadingWindowBase.h"

namespace GameFramework {
class GameDataBase;
}  // namespace GameFramework

namespace GameFramework {

// Loads the shared game data after the logos; reports Done when loaded.
class GUIGameLoadingWindowBase : public GUILoadingWindowBase {
public:
    explicit GUIGameLoadingWindowBase(VarnelEngine::Engine* engine = nullptr)
        : GUILoadingWindowBase(engine) {}
    ~GUIGameLoadingWindowBase() override;

    virtual void Show(GameDataBase* data) {
        this->data = data;
        shown = true;
    }
    void Hide() override {
        GUILoadingWindowBase::Hide();
        data = nullptr;
    }
    GameDataBase* GetData() const { return data; }

protected:
    GameDataBase* data{};
};

}  // namespace GameFramework
