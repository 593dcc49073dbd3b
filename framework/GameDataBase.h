#pragma once

namespace GameFramework {

// The assets every screen shares, loaded once after the logos. The loading machinery and
// the assets themselves come with the derived holder.
class GameDataBase {
public:
    GameDataBase() = default;
    virtual ~GameDataBase() = default;

    GameDataBase(const GameDataBase&) = delete;
    GameDataBase& operator=(const GameDataBase&) = delete;
};

}  // namespace GameFramework
