// Shared sizes and small shape helpers of the board world (z up, board top at z = 0).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/contentlib/Mesh.h"
#include "tools/contentlib/Painter.h"

namespace World {

using namespace ContentTools;

constexpr float pi = std::numbers::pi_v<float>;
// Hexagon circumradius of a cell; cells are slabs whose top is at z = 0.
constexpr float cellRadius = 25;
constexpr float cellInset = 23.5f;  // a thin groove shows between neighbours
constexpr float cellBottom = -6;

// Flags of unlit opaque decor and of blended world models (static or animated).
constexpr uint32_t unlitOpaque = ModelFlags::WorldOpaque & ~ModelFlags::Lighting;
constexpr uint32_t blendedStatic = ModelFlags::Static | ModelFlags::TriangleList |
                                   ModelFlags::DepthTest | ModelFlags::FarFirst |
                                   ModelFlags::NoDepthWrite;
constexpr uint32_t blendedAnimated = ModelFlags::WorldTransparent;

// UV from a world position so that a texture of the cell's size is laid flat over it.
inline void PlanarUV(Mesh& m, float halfSize) {
    for (auto& v : m.vertices) {
        v.u = std::clamp(0.5f + v.position.x / (2 * halfSize), 0.0f, 1.0f);
        v.v = std::clamp(0.5f + v.position.y / (2 * halfSize), 0.0f, 1.0f);
    }
}

// A flat-topped hexagonal slab; every face samples the texture at its planar position,
// so the sides take the colour of the picture's rim.
inline Mesh HexSlab(float r, float z0, float z1) {
    Mesh m = Mesh::Prism(Mesh::Hexagon(r), z0, z1);
    PlanarUV(m, cellRadius);
    // Highest triangles first: seen from above, the top then hides the sides and the bottom
    // from the depth test instead of being drawn over them.
    std::vector<std::array<uint32_t, 3>> triangles;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        triangles.push_back({m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    }
    auto height = [&m](const std::array<uint32_t, 3>& t) {
        return m.vertices[t[0]].position.z + m.vertices[t[1]].position.z +
               m.vertices[t[2]].position.z;
    };
    std::stable_sort(triangles.begin(), triangles.end(),
                     [&](const auto& a, const auto& b) { return height(a) > height(b); });
    m.indices.clear();
    for (const auto& t : triangles) {
        m.indices.insert(m.indices.end(), t.begin(), t.end());
    }
    return m;
}

// A horizontal disc (fan) of the given radius at height z, UVs over [-uvHalf, uvHalf].
inline Mesh Disc(float r, float z, uint32_t segments, float uvHalf) {
    Mesh m;
    m.vertices.push_back({0.5f, 0.5f, {0, 0, 1}, {0, 0, z}});
    for (uint32_t i = 0; i <= segments; ++i) {
        const float a = 2 * pi * float(i) / float(segments);
        const Vec3 p{r * std::cos(a), r * std::sin(a), z};
        m.vertices.push_back({0.5f + p.x / (2 * uvHalf), 0.5f + p.y / (2 * uvHalf), {0, 0, 1}, p});
    }
    for (uint32_t i = 1; i <= segments; ++i) {
        m.indices.insert(m.indices.end(), {0, i, i + 1});
    }
    return m;
}

// An upright card facing +y (width along x, base at z = 0) with the texture rectangle
// (u0, v0)-(u1, v1); bend leans the top along +y.
inline Mesh Card(float width, float height, float u0, float v0, float u1, float v1,
                 float bend = 0) {
    Mesh m;
    const uint32_t rows = 3;
    for (uint32_t r = 0; r <= rows; ++r) {
        const float t = float(r) / float(rows);
        const float lean = bend * t * t;
        for (int side = 0; side < 2; ++side) {
            const float x = (side ? 0.5f : -0.5f) * width;
            m.vertices.push_back(
                {side ? u1 : u0, v0 + (v1 - v0) * t, {0, -1, 0}, {x, lean, height * t}});
        }
    }
    for (uint32_t r = 0; r < rows; ++r) {
        const uint32_t a = 2 * r;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return m;
}

// Two cards crossed at right angles, so the piece reads from every side.
inline Mesh CrossedCards(float width, float height, float u0, float v0, float u1, float v1,
                         float bend = 0) {
    Mesh m = Card(width, height, u0, v0, u1, v1, bend);
    m.Append(Card(width, height, u0, v0, u1, v1, bend).RotatedZ(pi / 2));
    return m;
}

// A deterministic pseudo-random value in [0, 1) for placing decor.
inline float Hash01(uint32_t i, uint32_t seed) {
    uint32_t h = i * 2654435761u ^ (seed + 0x9E3779B9u) * 2246822519u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h = (h ^ (h >> 13)) * 3266489917u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0x1000000);
}

inline Colour Mix(const Colour& a, const Colour& b, float t) {
    return a.Lerp(b, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace World
