/*
 * Shows a two-marker hint over one legal exchange once the player has been idle long enough, and
 * drops it as soon as the board's exchange counter changes. Update compares that counter with the
 * last value seen, adds up idle time, calls ShowNow after the delay and fades the alpha in.
 * ShowNow takes the board's first two tips as the cells. Place then pushes the shown flag, the
 * cell centres and the alpha onto both markers. The markers are loaded in the constructor and
 * removed in the destructor through the same model manager.
 */
#include "game/IdleHint.h"

#include <algorithm>

#include "engine/math/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderUser.h"
#include "game/Board.h"
#include "game/Cell.h"

namespace Dewdrop {

IdleHint::IdleHint(const Board& board, VarnelEngine::ModelManager* models)
    : board(board), models(models), exchangesSeen(board.GetStats().exchanges) {
    if (!models) {
        return;
    }
    for (VarnelEngine::Model*& marker : markers) {
        // Each marker slot gets its own Load call; a null result leaves that slot empty and Place
        // skips it.
        marker = models->Load(kMarkerModel, nullptr, 0x20);
        if (marker) {
            marker->SetActive(false);
        }
    }
}

IdleHint::~IdleHint() {
    for (VarnelEngine::Model* marker : markers) {
        if (models && marker) {
            models->Remove(marker);
        }
    }
}

bool IdleHint::PickExchange() {
    // The board keeps its legal exchanges as pairs of cells.
    const std::vector<Cell*>& tips = board.GetTips();
    // With fewer than two tips, or a null among the first two, there is no exchange to point at,
    // so ShowNow leaves the hint hidden.
    if (tips.size() < 2 || !tips[0] || !tips[1]) {
        return false;
    }
    cells = {tips[0], tips[1]};
    return true;
}

void IdleHint::ShowNow() {
    // An already shown hint keeps its cells and alpha, so repeated requests do not restart the
    // fade.
    if (!shown && PickExchange()) {
        shown = true;
        alpha = 0.0f;
    }
    Place();
}

void IdleHint::Hide() {
    shown = false;
    alpha = 0.0f;
    cells = {};
    Place();
}

void IdleHint::Update(float dt, float delay) {
    const int exchanges = board.GetStats().exchanges;
    // Any change of the counter, up or down, counts as an exchange: idle time restarts and the
    // hint hides.
    if (exchanges != exchangesSeen) {
        exchangesSeen = exchanges;
        idle = 0.0f;
        Hide();
        return;
    }
    idle += dt;
    // With delay 3 and dt 0.5, the hint appears on the sixth frame after the last exchange; a
    // delay of 0 or less leaves showing to ShowNow.
    if (!shown && delay > 0.0f && idle >= delay) {
        ShowNow();
    }
    if (shown) {
        // At kFadeRate 2 the markers reach full alpha half a second after showing.
        alpha = std::min(alpha + kFadeRate * dt, 1.0f);
    }
    Place();
}

void IdleHint::Place() {
    for (std::size_t i = 0; i < markers.size(); ++i) {
        VarnelEngine::Model* marker = markers[i];
        if (!marker) {
            continue;
        }
        marker->SetActive(shown && cells[i]);
        if (!shown || !cells[i]) {
            continue;
        }
        marker->world = VarnelEngine::Matrix4::Translation(cells[i]->GetCentre());
        // Markers with per-vertex colours are tinted as a whole; otherwise only the alpha of the
        // first colour of the model's own shader descriptor changes.
        if (marker->vertexBuffer && marker->vertexBuffer->HasColors()) {
            marker->vertexBuffer->SetAllColors(VarnelEngine::Color(1, 1, 1, alpha));
        } else if (marker->privateDescriptor) {
            marker->privateDescriptor->colours[0].a = alpha;
        }
    }
}

}  // namespace Dewdrop
