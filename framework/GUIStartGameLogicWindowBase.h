#pragma once

#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

// Where the start game window was opened from; None once a continued game has started.
enum class StartGameOrigin { None, Menus = 2, ContinueGame = 6, AfterLevel = 7, AfterStage = 8 };

// Shows where the next level lies before it starts.
class GUIStartGameLogicWindowBase : public GUIScreenWindowBase {
public:
    ~GUIStartGameLogicWindowBase() override;

    virtual void Show(StartGameOrigin mode) {
        this->mode = mode;
        shown = true;
    }
    StartGameOrigin GetMode() const { return mode; }

protected:
    StartGameOrigin mode = StartGameOrigin::None;
};

}  // namespace GameFramework
