#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

class GameLogicBase;

// The level screen. It stays visible (inactive) under the pause, menu, exit and level end
// screens; inactive, it ignores input and the level under it is not updated.
class GUIGameLogicWindowBase : public GUIScreenWindowBase {
public:
    ~GUIGameLogicWindowBase() override;

    virtual void Show(GameLogicBase* logic) {
        gameLogic = logic;
        active = true;
        shown = true;
    }
    void Hide() override {
        GUIScreenWindowBase::Hide();
        gameLogic = nullptr;
        active = false;
    }
    virtual void SetActive(bool value) { active = value; }

    bool IsActive() const { return active; }
    GameLogicBase* GetGameLogic() const { return gameLogic; }

protected:
    GameLogicBase* gameLogic = nullptr;
    bool active = false;
};

}  // namespace GameFramework
