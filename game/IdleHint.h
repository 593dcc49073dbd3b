#pragma once

#include <array>

namespace VarnelEngine {
class Model;
class ModelManager;
}  // namespace VarnelEngine

namespace Dewdrop {

class Board;
class Cell;

// Points the tip marker at both cells of one legal exchange once the player has made no
// exchange for a while, or at once when asked. The next exchange hides it. Hints are free.
class IdleHint {
public:
    static constexpr const char* kMarkerModel = "game_objects\\cell\\cell_tip.mlf";
    static constexpr float kFadeRate = 2.0f;

    // models may be null (no markers drawn, the hint is still tracked).
    IdleHint(const Board& board, VarnelEngine::ModelManager* models);
    ~IdleHint();

    IdleHint(const IdleHint&) = delete;
    IdleHint& operator=(const IdleHint&) = delete;

    // Every frame while the level is played; delay in seconds, 0 or less never shows by
    // itself.
    void Update(float dt, float delay);
    // The player asked for a hint.
    void ShowNow();
    // While paused or over, the hint is neither counted nor shown.
    void Hide();

    bool IsShown() const { return shown; }
    float GetIdleTime() const { return idle; }
    float GetAlpha() const { return alpha; }
    const Cell* GetFirst() const { return cells[0]; }
    const Cell* GetSecond() const { return cells[1]; }

private:
    bool PickExchange();
    void Place();

    const Board& board;
    VarnelEngine::ModelManager* models;
    std::array<VarnelEngine::Model*, 2> markers{};
    std::array<const Cell*, 2> cells{};
    int exchangesSeen = 0;
    float idle = 0.0f;
    float alpha = 0.0f;
    bool shown = false;
};

}  // namespace Dewdrop
