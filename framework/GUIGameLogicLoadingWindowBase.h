#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {
class GameLogicDataBase;
}  // namespace GameFramework

namespace GameFramework {

// Loads one level's data; reports Done when loaded.
class GUIGameLogicLoadingWindowBase : public GUIScreenWindowBase {
public:
    ~GUIGameLogicLoadingWindowBase() override;

    virtual void Show(GameLogicDataBase* data) {
        this->data = data;
        shown = true;
    }
    GameLogicDataBase* GetData() const { return data; }

protected:
    GameLogicDataBase* data{};
};

}  // namespace GameFramework
