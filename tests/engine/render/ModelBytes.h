/*
 * Builds exact, or deliberately damaged, model and particle files for the tests. Bytes appends
 * each value's raw bytes in host order and chains its setters. Header starts a file with a zero
 * length, a five-byte magic and a version, and Finish later copies a length into those first four
 * bytes. ModelBytes and ParticleBytes lay out whole files on top of these, and tests patch or cut
 * the result.
 */
#pragma once

// Byte builders for model and particle system files, so tests can write exact, and exactly
// damaged, files.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace VarnelEngine::Testing {

class Bytes {
public:
    template <typename T>
    Bytes& Put(T value) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        data.insert(data.end(), p, p + sizeof(T));
        return *this;
    }
    Bytes& U8(std::uint8_t v) { return Put(v); }
    Bytes& U16(std::uint16_t v) { return Put(v); }
    Bytes& U32(std::uint32_t v) { return Put(v); }
    Bytes& F32(float v) { return Put(v); }
    Bytes& Vec(float x, float y, float z) { return F32(x).F32(y).F32(z); }
    Bytes& Text(const std::string& s) {
        // The length byte counts the terminating zero too, so "root" gives 5, the four letters,
        // then 0.
        U8(static_cast<std::uint8_t>(s.size() + 1));
        data.insert(data.end(), s.begin(), s.end());
        return U8(0);
    }
    // Size placeholder, magic and version.
    static Bytes Header(const char* magic, std::uint32_t version) {
        Bytes b;
        b.U32(0);
        // Exactly five characters are copied and no terminator, so the header fills 13 bytes and
        // the flags that follow start at offset 13.
        b.data.insert(b.data.end(), magic, magic + 5);
        b.U32(version);
        return b;
    }
    // Writes the real length into the first four bytes.
    std::vector<std::uint8_t> Finish(std::int64_t sizeDelta = 0) const {
        std::vector<std::uint8_t> out = data;
        // sizeDelta lets a test record a length that disagrees with the data: Finish(1) on a
        // 40-byte file writes 41. Finish works on a copy, so one builder can be finished several
        // ways.
        const auto size =
            static_cast<std::uint32_t>(static_cast<std::int64_t>(out.size()) + sizeDelta);
        std::memcpy(out.data(), &size, 4);
        return out;
    }

    std::vector<std::uint8_t> data;
};

// Fields follow the order ModelBytes writes them: texture coordinates, normal, then position;
// Quad's brace lists rely on this order.
struct TestVertex {
    float u = 0, v = 0;
    float nx = 0, ny = 0, nz = 1;
    float x = 0, y = 0, z = 0;
};

// A "VEMLF" file with the static (frames.size() == 1, no 0x2) or frame layout.
inline Bytes ModelBytes(std::uint32_t flags, const std::vector<std::uint32_t>& indices,
                        const std::vector<std::vector<TestVertex>>& frames, float fps = 10,
                        std::uint32_t version = 201) {
    Bytes b = Bytes::Header("VEMLF", version);
    b.U32(flags);
    // Either 0x2 or 0x4 adds a frame count and rate right after the flags, which puts the count at
    // offset 17.
    if (flags & 0x6) {
        b.U32(static_cast<std::uint32_t>(frames.size())).F32(fps);
    }
    const std::uint32_t vertexCount = frames.empty() ? 0 : std::uint32_t(frames[0].size());
    b.U32(static_cast<std::uint32_t>(indices.size())).U32(vertexCount);
    for (std::uint32_t i : indices) {
        // The width depends on the number of indices, not their values: 65536 or more are written
        // as 32-bit, fewer as 16-bit.
        if (indices.size() >= 65536) {
            b.U32(i);
        } else {
            b.U16(static_cast<std::uint16_t>(i));
        }
    }
    for (const auto& frame : frames) {
        for (const TestVertex& v : frame) {
            b.F32(v.u).F32(v.v).Vec(v.nx, v.ny, v.nz).Vec(v.x, v.y, v.z);
        }
        // Without 0x2, only the first frame's vertices are written, even when more frames are
        // passed.
        if (!(flags & 0x2)) {
            break;
        }
    }
    // The 0x2 layout gets one bounding box per frame; any other gets a single box.
    const std::size_t boxes = (flags & 0x2) ? frames.size() : 1;
    for (std::size_t f = 0; f < boxes; ++f) {
        b.Vec(-1, -1, -1).Vec(1, 1, 1);
    }
    return b;
}

// A quad of four vertices at z = 0 with the given x offset.
inline std::vector<TestVertex> Quad(float dx = 0) {
    // Every vertex faces +z; Quad(5) puts vertex 1 at x = 6.
    return {{0, 0, 0, 0, 1, dx - 1, -1, 0},
            {1, 0, 0, 0, 1, dx + 1, -1, 0},
            {0, 1, 0, 0, 1, dx - 1, 1, 0},
            {1, 1, 0, 0, 1, dx + 1, 1, 0}};
}

}  // namespace VarnelEngine::Testing

namespace VarnelEngine::Testing {

// Parameters of a particle file; the defaults are a quiet fountain.
struct ParticleFields {
    std::uint32_t version = 204;
    std::uint32_t maxParticles = 100;
    float period = 1;
    bool gravityOn = true;
    float gravity = 1;
    bool floorOn = true;
    float floorHeight = -1;
    float bounce = 0.9f;
    bool stopWhenSlow = true;
    float minBounceSpeed = 0.4f;
    bool continuous = true;
    float rate[6] = {10, 10, 10, 10, 10, 10};
    float lifetime[6] = {1, 1, 1, 1, 1, 1};
    float speedSpread = 0.5f;
    std::uint32_t shape = 0;
};

inline Bytes ParticleBytes(const ParticleFields& s) {
    Bytes b = Bytes::Header("VEPSF", s.version);
    b.U32(s.maxParticles).F32(s.period);
    b.U8(s.gravityOn).F32(s.gravity).U8(s.floorOn).F32(s.floorHeight).F32(s.bounce);
    b.U8(s.stopWhenSlow).F32(s.minBounceSpeed).U8(s.continuous);
    for (float r : s.rate)
        b.F32(r);
    for (float l : s.lifetime)
        b.F32(l);
    for (int k = 0; k < 6; ++k)
        b.F32(0);  // lifetime spread
    for (int k = 0; k < 6; ++k)
        b.Vec(0, 0, 1);  // direction
    for (int k = 0; k < 6; ++k)
        b.Vec(0, 0, 0);  // direction spread
    for (int k = 0; k < 6; ++k)
        b.F32(1).F32(0.5f).F32(0.25f).F32(1);  // colour
    for (int k = 0; k < 6; ++k)
        b.F32(2);  // size
    for (int k = 0; k < 6; ++k)
        b.F32(1);  // speed
    // Only version 204 carries the six speed-spread values, so other versions are one table
    // shorter.
    if (s.version == 204) {
        for (int k = 0; k < 6; ++k)
            b.F32(s.speedSpread);
    }
    b.U32(s.shape).Vec(-1, -2, -3).Vec(1, 2, 3);
    return b;
}

}  // namespace VarnelEngine::Testing
