/*
 * Ages a bonus each frame and derives its drawn colour from the carrier's tint. The colour is the
 * tint scaled by a factor that falls from 1 to 0 over the last second of kLifetime, and the bonus
 * is marked dead and hidden once its age passes kLifetime.
 */
#include "game/Bonus.h"

#include <algorithm>
#include <cmath>

namespace Dewdrop {

Bonus::Bonus(BonusKind kind) : kind(kind) {}

const char* Bonus::ModelName(BonusKind kind) {
    switch (kind) {
        case ItemDestruction:
            return "game_objects\\bonuses\\item_destruction.mlf";
        case CombinationDestruction:
            return "game_objects\\bonuses\\combination_destruction.mlf";
        default:
            return "game_objects\\bonuses\\color_destruction.mlf";
    }
}

void Bonus::Update(float dt) {
    age += dt;
    float factor = 1.0f;
    // Example: at age 24.5 the factor is 0.5 and the colour is half the tint; from age 25 on it is
    // 0.
    if (age > kLifetime - 1.0f)
        factor = std::max(0.0f, kLifetime - age);
    bool changed = false;
    std::array<float, 4> next;
    for (int i = 0; i < 4; ++i) {
        next[i] = tint[i] * factor;
        if (std::fabs(next[i] - color[i]) > 0.0001f)
            changed = true;
    }
    // The colour is replaced only when some channel moved by more than 0.0001.
    if (changed)
        color = next;
    // Strictly greater, so a bonus aged exactly 25 stays alive for that frame.
    if (age > kLifetime) {
        alive = false;
        visible = false;
    }
}

}  // namespace Dewdrop
