#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Vector3.h"
#include "game/BoardFile.h"

namespace Dewdrop {

enum CellType : std::int32_t { Empty = 0, Single = 1, Double = 2 };

// One hexagonal cell of the board. The type is the number of layers still to clean.
class Cell {
public:
    Cell(const CellRecord& record, std::uint32_t index);
    virtual ~Cell() = default;

    CellType GetType() const { return type; }
    bool IsClosed() const { return closed; }
    bool IsBlocked() const { return blocked; }
    std::uint32_t GetX() const { return x; }
    std::uint32_t GetY() const { return y; }
    std::uint32_t GetIndex() const { return index; }
    const VarnelEngine::Vector3& GetPosition() const { return position; }
    const VarnelEngine::Vector3& GetOffset() const { return offset; }
    // position + offset: where the cell sits in the board's space.
    VarnelEngine::Vector3 GetCentre() const { return position + offset; }

    void SetType(CellType value);
    void SetClosed(bool value);
    void SetBlocked(bool value);
    // Lowers the type by one layer (not below Empty) and restarts the mana effect.
    void CleanLayer();
    void RestartManaEffect() { ++manaEffectStarts; }
    int GetManaEffectStarts() const { return manaEffectStarts; }

    // The cell texture chosen by the look rules; empty for Empty cells (their model's own).
    const std::string& GetTextureName() const { return textureName; }
    static const char* ModelName(CellType type);

    // Hover and selection tint: blue falls while highlighted, rises otherwise.
    void UpdateHighlight(float dt, bool highlighted);
    float GetHighlightBlue() const { return blue; }

private:
    void RebuildLook();

    CellType type;
    bool closed;
    bool blocked;
    std::uint32_t x;
    std::uint32_t y;
    VarnelEngine::Vector3 position;
    std::array<float, 4> rotation;
    VarnelEngine::Vector3 offset;
    std::array<float, 3> trailing;
    std::uint32_t index;
    std::string textureName;
    int manaEffectStarts = 0;
    float blue = 1.0f;
};

}  // namespace Dewdrop
