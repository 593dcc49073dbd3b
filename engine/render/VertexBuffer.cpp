/*
 * Stores vertices in one byte vector at the constructor's stride, reading and writing each field
 * with memcpy at fixed offsets. Every write path touches the BufferRevision, so copies made
 * elsewhere, such as the GL render system's buffer objects, can tell they are stale. Colours are
 * converted through the virtual ArgbFromColor, while ToArgb and FromArgb give the static rules.
 */
#include "engine/render/VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace VarnelEngine {

VertexBuffer::VertexBuffer(unsigned usage, bool hasColors, unsigned vertexCount)
    : usage(usage),
      hasColors(hasColors),
      stride(hasColors ? kStrideWithColors : kStrideWithoutColors),
      vertexCount(vertexCount),
      data(static_cast<std::size_t>(vertexCount) * stride, 0) {}

// Records the range and marks the buffer as written before the caller writes through the pointer.
// A start past the end is clamped, so the pointer then points just past the last vertex.
void* VertexBuffer::Lock(unsigned start, unsigned count) {
    lockStart = start;
    lockCount = count;
    locked = true;
    written.Touch();
    return data.data() + static_cast<std::size_t>(std::min(start, vertexCount)) * stride;
}

// Returns early on a second call, so the stride shrinks by 12 only once: 36 becomes 24, and 32
// becomes 20. The data is zeroed, not moved, because every later field shifts 12 bytes; callers
// must fill the vertices again.
void VertexBuffer::DropNormals() {
    if (!hasNormals) {
        return;
    }
    hasNormals = false;
    stride -= 12;
    data.assign(static_cast<std::size_t>(vertexCount) * stride, 0);
    written.Touch();
}

void VertexBuffer::SetAllColors(const Color& c) {
    if (!hasColors) {
        return;
    }
    std::uint32_t argb = ArgbFromColor(c);
    // Unchanged colours are not written: a copy of the buffer stays good.
    bool same = true;
    // Stops at the first vertex that differs; an empty buffer counts as unchanged and leaves the
    // revision alone.
    for (unsigned i = 0; i < vertexCount && same; ++i) {
        same = GetColorArgb(i) == argb;
    }
    if (same) {
        return;
    }
    Lock(0, vertexCount);
    for (unsigned i = 0; i < vertexCount; ++i) {
        SetColorArgb(i, argb);
    }
    Unlock();
}

// Packs alpha into the top byte, then red, green and blue. 0.5 gives 128 (127.5 + 0.5, truncated)
// and 0.2 gives 51.
std::uint32_t VertexBuffer::ToArgb(const Color& c) {
    auto byte = [](float v) -> std::uint32_t {
        if (v >= 1.0f) {
            return 255;
        }
        if (v <= 0.0f) {
            return 0;
        }
        return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
    };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Color VertexBuffer::FromArgb(std::uint32_t v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f,
            (v >> 24) / 255.0f};
}

namespace {
template <typename T>
T Read(const std::uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}
template <typename T>
void Write(std::uint8_t* p, const T& value) {
    std::memcpy(p, &value, sizeof(T));
}
}  // namespace

Vector3 VertexBuffer::GetPosition(unsigned i) const {
    const std::uint8_t* p = data.data() + static_cast<std::size_t>(i) * stride;
    return {Read<float>(p), Read<float>(p + 4), Read<float>(p + 8)};
}

void VertexBuffer::SetPosition(unsigned i, const Vector3& v) {
    written.Touch();
    std::uint8_t* p = data.data() + static_cast<std::size_t>(i) * stride;
    Write(p, v.x);
    Write(p + 4, v.y);
    Write(p + 8, v.z);
}

Vector3 VertexBuffer::GetNormal(unsigned i) const {
    if (!hasNormals) {
        return {0, 0, 0};
    }
    const std::uint8_t* p = data.data() + static_cast<std::size_t>(i) * stride + kNormalOffset;
    return {Read<float>(p), Read<float>(p + 4), Read<float>(p + 8)};
}

void VertexBuffer::SetNormal(unsigned i, const Vector3& v) {
    if (!hasNormals) {
        return;
    }
    written.Touch();
    std::uint8_t* p = data.data() + static_cast<std::size_t>(i) * stride + kNormalOffset;
    Write(p, v.x);
    Write(p + 4, v.y);
    Write(p + 8, v.z);
}

std::uint32_t VertexBuffer::GetColorArgb(unsigned i) const {
    if (!hasColors) {
        return 0;
    }
    return Read<std::uint32_t>(data.data() + static_cast<std::size_t>(i) * stride +
                               GetColorOffset());
}

void VertexBuffer::SetColorArgb(unsigned i, std::uint32_t argb) {
    written.Touch();
    if (hasColors) {
        Write(data.data() + static_cast<std::size_t>(i) * stride + GetColorOffset(), argb);
    }
}

// The texture pair sits 4 bytes after the colour offset when colours exist: at 28 in the 36-byte
// layout, 24 without colours, and 16 or 12 after DropNormals.
void VertexBuffer::GetTexCoord(unsigned i, float& u, float& v) const {
    const std::uint8_t* p =
        data.data() + static_cast<std::size_t>(i) * stride + GetTexCoordOffset();
    u = Read<float>(p);
    v = Read<float>(p + 4);
}

void VertexBuffer::SetTexCoord(unsigned i, float u, float v) {
    written.Touch();
    std::uint8_t* p = data.data() + static_cast<std::size_t>(i) * stride + GetTexCoordOffset();
    Write(p, u);
    Write(p + 4, v);
}

// Copies vertex by vertex because the two layouts can differ. Only the first min(vertexCount)
// vertices are copied, and the rest keep their contents. Without normals on both sides, the
// destination's normal bytes are left as they were. White comes from ToArgb as 0xFFFFFFFF.
void VertexBuffer::CopyConverting(const VertexBuffer& source) {
    written.Touch();
    std::uint32_t white = ToArgb(Color(1, 1, 1, 1));
    unsigned n = std::min(vertexCount, source.vertexCount);
    for (unsigned i = 0; i < n; ++i) {
        const std::uint8_t* from = source.data.data() + static_cast<std::size_t>(i) * source.stride;
        std::uint8_t* to = data.data() + static_cast<std::size_t>(i) * stride;
        std::memcpy(to, from, 12);  // position
        if (hasNormals && source.hasNormals) {
            std::memcpy(to + kNormalOffset, from + kNormalOffset, 12);
        }
        std::memcpy(to + GetTexCoordOffset(), from + source.GetTexCoordOffset(), 8);
        if (hasColors) {
            SetColorArgb(i, source.hasColors ? source.GetColorArgb(i) : white);
        }
    }
}

}  // namespace VarnelEngine
