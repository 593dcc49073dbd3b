#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/contentlib/ModelWriter.h"

namespace ContentTools {

// A triangle-list mesh and the procedural shapes content is built from.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    void Append(const Mesh& other);
    Mesh Translated(const Vec3& by) const;
    Mesh Scaled(const Vec3& by) const;
    // Rotated about the z axis (radians).
    Mesh RotatedZ(float angle) const;

    // A GUI quad at z = 0 from (x0, y0) to (x1, y1), texture (u0, v0)-(u1, v1),
    // v = 0 at the bottom.
    static Mesh Quad(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0,
                     float u1 = 1, float v1 = 1);
    // An axis-aligned box, four vertices per face, UVs 0..1 per face.
    static Mesh Box(const Vec3& min, const Vec3& max);
    // A polygon (counter-clockwise, xy) extruded from z0 to z1 with caps; the caps take
    // planar UVs over the polygon's bounds.
    static Mesh Prism(const std::vector<std::array<float, 2>>& polygon, float z0, float z1);
    // Flat-topped hexagon of circumradius r (corners at 0, 60, ... degrees).
    static std::vector<std::array<float, 2>> Hexagon(float r);
    // A profile of (radius, z) points turned about the z axis.
    static Mesh Lathe(const std::vector<std::array<float, 2>>& profile, uint32_t segments);

    // Model data for one static frame, or for several frames of one topology.
    ModelData ToStatic(uint32_t flags = ModelFlags::GuiStatic) const;
    static ModelData ToFrames(const std::vector<Mesh>& frames, float framesPerSecond,
                              uint32_t flags = ModelFlags::GuiAnimated);
    // A frame animation sampled from a pose function: frame f gets t = f / (frames - 1),
    // so the first and last frames are the poses at 0 and 1 (equal poses loop seamlessly).
    static ModelData Animate(uint32_t frames, float framesPerSecond, uint32_t flags,
                             const std::function<Mesh(float t)>& pose);
    // Smooth start and stop for appear animations.
    static float EaseInOut(float t);
};

}  // namespace ContentTools
