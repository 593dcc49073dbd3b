/*
 * Builds a board cell from its file record and keeps its texture name in step with its type and
 * its closed and blocked flags: the constructor and every setter end in RebuildLook. Cleaning
 * steps the type down one layer.
 */
#include "game/Cell.h"

#include <algorithm>

namespace Dewdrop {

Cell::Cell(const CellRecord& record, std::uint32_t index)
    : type(static_cast<CellType>(std::clamp(record.type, 0, 2))),
      closed(record.closed),
      blocked(record.blocked),
      x(record.x),
      y(record.y),
      position(record.position[0], record.position[1], record.position[2]),
      rotation(record.rotation),
      offset(record.offset[0], record.offset[1], record.offset[2]),
      trailing(record.trailing),
      index(index) {
    RebuildLook();
}

void Cell::SetType(CellType value) {
    type = value;
    RebuildLook();
}

void Cell::SetClosed(bool value) {
    closed = value;
    RebuildLook();
}

void Cell::SetBlocked(bool value) {
    blocked = value;
    RebuildLook();
}

void Cell::CleanLayer() {
    if (type == Empty)
        return;
    // Double (2) becomes Single (1) and Single becomes Empty; an Empty cell has already returned,
    // and its mana effect is not restarted.
    SetType(static_cast<CellType>(type - 1));
    RestartManaEffect();
}

const char* Cell::ModelName(CellType type) {
    switch (type) {
        case Single:
            return "game_objects\\cell\\cell_single.mlf";
        case Double:
            return "game_objects\\cell\\cell_double.mlf";
        default:
            return "game_objects\\cell\\cell_empty.mlf";
    }
}

void Cell::RebuildLook() {
    if (type == Empty) {
        textureName.clear();
        return;
    }
    std::string base = type == Single ? "game_objects\\cell\\textures\\cell_1"
                                      : "game_objects\\cell\\textures\\cell_2";
    // Closed takes precedence over blocked, so a Single cell that is closed and blocked gets
    // cell_1_closed.jpg.
    if (closed) {
        base += "_closed";
    } else if (blocked) {
        base += "_blocked";
    }
    textureName = base + ".jpg";
}

void Cell::UpdateHighlight(float dt, bool highlighted) {
    blue = highlighted ? std::max(0.0f, blue - 3.5f * dt) : std::min(1.0f, blue + 3.5f * dt);
}

}  // namespace Dewdrop
