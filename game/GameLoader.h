/*
 * Declares the loader that hands its base this game's own Game through CreateGame.
 */
#pragma once

#include "framework/GameLoaderBase.h"

namespace Dewdrop {

class GameLoader : public GameFramework::GameLoaderBase {
public:
    using GameLoaderBase::GameLoaderBase;
    void CreateGame() override;
};

}  // namespace Dewdrop
