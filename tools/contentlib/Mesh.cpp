/*
 * Builds triangle-list meshes from primitive shapes, transforms and merges them, and packs them
 * into ModelData for the model writer. Shape builders return fresh meshes, and the transform
 * methods return modified copies. Several meshes can be combined with Append before conversion.
 * ToFrames requires every frame to share one index list, so per-frame meshes must come from the
 * same builder calls. Animate produces those frames by sampling a pose function.
 */
#include "tools/contentlib/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace ContentTools {

void Mesh::Append(const Mesh& other) {
    // The appended indices are offset by the old vertex count so they still point at the other
    // mesh's vertices. For example, with 4 vertices already present, other's index 2 becomes 6.
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint32_t i : other.indices) {
        indices.push_back(base + i);
    }
}

Mesh Mesh::Translated(const Vec3& by) const {
    Mesh m = *this;
    for (auto& v : m.vertices) {
        v.position = v.position + by;
    }
    return m;
}

Mesh Mesh::Scaled(const Vec3& by) const {
    Mesh m = *this;
    for (auto& v : m.vertices) {
        v.position = {v.position.x * by.x, v.position.y * by.y, v.position.z * by.z};
        // Normals are divided by the scale rather than multiplied, then renormalised, so they stay
        // perpendicular to surfaces under non-uniform scaling.
        v.normal = Vec3{v.normal.x / by.x, v.normal.y / by.y, v.normal.z / by.z}.Normalised();
    }
    return m;
}

Mesh Mesh::RotatedZ(float a) const {
    Mesh m = *this;
    const float c = std::cos(a), s = std::sin(a);
    auto rot = [c, s](const Vec3& p) { return Vec3{p.x * c - p.y * s, p.x * s + p.y * c, p.z}; };
    for (auto& v : m.vertices) {
        v.position = rot(v.position);
        v.normal = rot(v.normal);
    }
    return m;
}

Mesh Mesh::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    Mesh m;
    const Vec3 n{0, 0, 1};
    m.vertices = {{u0, v0, n, {x0, y0, 0}},
                  {u1, v0, n, {x1, y0, 0}},
                  {u1, v1, n, {x1, y1, 0}},
                  {u0, v1, n, {x0, y1, 0}}};
    // Two triangles, (0,1,2) and (0,2,3), which wind counter-clockwise in xy when x1 > x0 and y1 >
    // y0.
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

Mesh Mesh::Box(const Vec3& a, const Vec3& b) {
    Mesh m;
    struct Face {
        Vec3 n, o, du, dv;
    };
    const Vec3 d = b - a;
    // For each face, du × dv points along the face normal: the top face gives (d.x,0,0) ×
    // (0,d.y,0) = (0,0,d.x·d.y). With b above a on every axis, each face therefore winds
    // counter-clockwise seen from outside.
    const Face faces[6] = {
        {{0, 0, 1}, {a.x, a.y, b.z}, {d.x, 0, 0}, {0, d.y, 0}},
        {{0, 0, -1}, {a.x, b.y, a.z}, {d.x, 0, 0}, {0, -d.y, 0}},
        {{1, 0, 0}, {b.x, a.y, a.z}, {0, d.y, 0}, {0, 0, d.z}},
        {{-1, 0, 0}, {a.x, b.y, a.z}, {0, -d.y, 0}, {0, 0, d.z}},
        {{0, 1, 0}, {b.x, b.y, a.z}, {-d.x, 0, 0}, {0, 0, d.z}},
        {{0, -1, 0}, {a.x, a.y, a.z}, {d.x, 0, 0}, {0, 0, d.z}},
    };
    for (const auto& f : faces) {
        const auto base = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({0, 0, f.n, f.o});
        m.vertices.push_back({1, 0, f.n, f.o + f.du});
        m.vertices.push_back({1, 1, f.n, f.o + f.du + f.dv});
        m.vertices.push_back({0, 1, f.n, f.o + f.dv});
        // Each face gets its own four vertices, so corners are not shared between faces and every
        // face keeps its flat normal and full 0..1 UV square.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            m.indices.push_back(base + i);
        }
    }
    return m;
}

Mesh Mesh::Prism(const std::vector<std::array<float, 2>>& poly, float z0, float z1) {
    if (poly.size() < 3) {
        throw std::invalid_argument("mesh: a prism needs three corners");
    }
    float minX = poly[0][0], maxX = minX, minY = poly[0][1], maxY = minY;
    for (const auto& p : poly) {
        minX = std::min(minX, p[0]);
        maxX = std::max(maxX, p[0]);
        minY = std::min(minY, p[1]);
        maxY = std::max(maxY, p[1]);
    }
    // The reciprocal bound extents map cap UVs onto 0..1. A zero-width or zero-height polygon gets
    // a factor of 0, which puts that UV coordinate at 0 instead of dividing by zero.
    const float sx = maxX > minX ? 1.0f / (maxX - minX) : 0,
                sy = maxY > minY ? 1.0f / (maxY - minY) : 0;
    Mesh m;
    const auto n = static_cast<uint32_t>(poly.size());
    // Caps as fans (the polygon is convex or star-shaped about its first corner).
    for (int cap = 0; cap < 2; ++cap) {
        const float z = cap ? z1 : z0;
        const Vec3 normal{0, 0, cap ? 1.0f : -1.0f};
        const auto base = static_cast<uint32_t>(m.vertices.size());
        for (const auto& p : poly) {
            m.vertices.push_back({(p[0] - minX) * sx, (p[1] - minY) * sy, normal, {p[0], p[1], z}});
        }
        for (uint32_t i = 1; i + 1 < n; ++i) {
            if (cap) {
                m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
            } else {
                // The bottom cap's fan is reversed so that it winds counter-clockwise seen from
                // below, matching its -z normal.
                m.indices.insert(m.indices.end(), {base, base + i + 1, base + i});
            }
        }
    }
    // Sides with flat normals; u runs along the perimeter.
    float perimeter = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const auto& p = poly[i];
        const auto& q = poly[(i + 1) % n];
        perimeter += std::hypot(q[0] - p[0], q[1] - p[1]);
    }
    float run = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const auto& p = poly[i];
        const auto& q = poly[(i + 1) % n];
        const float len = std::hypot(q[0] - p[0], q[1] - p[1]);
        // (dy, -dx) is the edge direction turned clockwise, which is outward for a
        // counter-clockwise polygon. For example, edge (0,0)→(1,0) gets the normal (0,-1,0).
        const Vec3 normal = Vec3{q[1] - p[1], p[0] - q[0], 0}.Normalised();
        // The u coordinate is the fraction of the perimeter covered so far. For a unit square
        // (perimeter 4), the third edge spans u 0.5 to 0.75.
        const float u0 = run / perimeter, u1 = (run + len) / perimeter;
        run += len;
        const auto base = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({u0, 0, normal, {p[0], p[1], z0}});
        m.vertices.push_back({u1, 0, normal, {q[0], q[1], z0}});
        m.vertices.push_back({u1, 1, normal, {q[0], q[1], z1}});
        m.vertices.push_back({u0, 1, normal, {p[0], p[1], z1}});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

std::vector<std::array<float, 2>> Mesh::Hexagon(float r) {
    std::vector<std::array<float, 2>> out;
    for (int i = 0; i < 6; ++i) {
        // Angles are i·60°, so the first corner is (r, 0) and opposite corners lie on the x axis.
        const float a = float(i) * std::numbers::pi_v<float> / 3.0f;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

Mesh Mesh::Lathe(const std::vector<std::array<float, 2>>& profile, uint32_t segments) {
    if (profile.size() < 2 || segments < 3) {
        throw std::invalid_argument("mesh: a lathe needs two profile points and three segments");
    }
    Mesh m;
    const auto rows = static_cast<uint32_t>(profile.size());
    // There are segments + 1 columns: the last repeats the first column's positions at angle 2π
    // with u = 1, so the texture does not wrap back to u = 0 across the seam.
    for (uint32_t s = 0; s <= segments; ++s) {
        const float a = 2 * std::numbers::pi_v<float> * float(s) / float(segments);
        const float c = std::cos(a), sn = std::sin(a);
        for (uint32_t r = 0; r < rows; ++r) {
            const auto& p = profile[r];
            // Normal from the profile's slope, turned with the segment.
            const auto& prev = profile[r ? r - 1 : r];
            // The first and last profile points reuse themselves as a neighbour, giving one-sided
            // slopes at the ends.
            const auto& next = profile[r + 1 < rows ? r + 1 : r];
            const float dr = next[0] - prev[0], dz = next[1] - prev[1];
            const Vec3 n = Vec3{dz * c, dz * sn, -dr}.Normalised();
            m.vertices.push_back({float(s) / float(segments),
                                  float(r) / float(rows - 1),
                                  n,
                                  {p[0] * c, p[0] * sn, p[1]}});
        }
    }
    for (uint32_t s = 0; s < segments; ++s) {
        for (uint32_t r = 0; r + 1 < rows; ++r) {
            // Vertices are laid out column by column, rows apart. Here a is row r in column s and
            // b is the same row in the next column; the quad a, b, b+1, a+1 is split into two
            // triangles.
            const uint32_t a = s * rows + r, b = (s + 1) * rows + r;
            m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    return m;
}

ModelData Mesh::ToStatic(uint32_t flags) const {
    ModelData d;
    d.flags = flags;
    d.indices = indices;
    // A single vertex set becomes the only frame.
    d.frames = {vertices};
    return d;
}

ModelData Mesh::ToFrames(const std::vector<Mesh>& frames, float fps, uint32_t flags) {
    if (frames.empty()) {
        throw std::invalid_argument("mesh: no frames");
    }
    ModelData d;
    d.flags = flags;
    d.framesPerSecond = fps;
    d.indices = frames[0].indices;
    for (const auto& f : frames) {
        // Every frame is compared against frame 0's index list, because the file stores one index
        // list for all frames.
        if (f.indices != d.indices) {
            throw std::invalid_argument("mesh: frames of one model share their indices");
        }
        d.frames.push_back(f.vertices);
    }
    return d;
}

ModelData Mesh::Animate(uint32_t frames, float fps, uint32_t flags,
                        const std::function<Mesh(float t)>& pose) {
    if (frames < 2) {
        throw std::invalid_argument("mesh: an animation needs two frames");
    }
    std::vector<Mesh> meshes;
    for (uint32_t f = 0; f < frames; ++f) {
        // Sampling uses t = f / (frames − 1). With 5 frames, t runs 0, 0.25, 0.5, 0.75, 1, so both
        // end poses are hit exactly.
        meshes.push_back(pose(float(f) / float(frames - 1)));
    }
    return ToFrames(meshes, fps, flags);
}

float Mesh::EaseInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Smoothstep 3t² − 2t³ on the clamped t, with zero slope at both ends. For example, t = 0.25
    // gives 0.15625.
    return t * t * (3 - 2 * t);
}

}  // namespace ContentTools
