#pragma once

#include "framework/DataKeeper.h"

namespace GameFramework {

// The assets every screen shares, loaded once after the logos. The game's holder adds the
// assets; this one has nothing to load.
class GameDataBase : public DataKeeper {
public:
    explicit GameDataBase(VarnelEngine::Engine* engine = nullptr) : DataKeeper(engine) {}
    ~GameDataBase() override = default;

    void Load() override {}
};

}  // namespace GameFramework
