#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {
class GameDataBase;
}  // namespace GameFramework

namespace GameFramework {

// Loads the shared game data after the logos; reports Done when loaded.
class GUIGameLoadingWindowBase : public GUIScreenWindowBase {
public:
    ~GUIGameLoadingWindowBase() override;

    virtual void Show(GameDataBase* data) {
        this->data = data;
        shown = true;
    }
    GameDataBase* GetData() const { return data; }

protected:
    GameDataBase* data{};
};

}  // namespace GameFramework
