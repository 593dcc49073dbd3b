#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/BufferRevision.h"
#include "engine/render/Color.h"

namespace VarnelEngine {

// Vertices in system memory: position (3 floats), normal (3 floats), an A8R8G8B8 colour
// when hasColors, texture u, v (2 floats). Stride 36 with colours, 32 without; 12 less for a
// buffer without normals (DropNormals).
class VertexBuffer {
public:
    static constexpr unsigned kStrideWithColors = 36;
    static constexpr unsigned kStrideWithoutColors = 32;
    static constexpr unsigned kNormalOffset = 12;

    VertexBuffer(unsigned usage, bool hasColors, unsigned vertexCount);
    virtual ~VertexBuffer() = default;
    virtual void Unlock() {
        locked = false;
        written.Touch();
    }
    virtual void Prepare() {}
    virtual Color ColorFromArgb(std::uint32_t argb) const = 0;
    virtual std::uint32_t ArgbFromColor(const Color& c) const = 0;
    virtual void* Lock(unsigned start, unsigned count);

    // Writes one converted colour into every vertex; nothing without colours.
    void SetAllColors(const Color& c);
    // Leaves the normals out, for vertices drawn without lighting: 12 bytes less a vertex to
    // hand to the driver. The vertices are cleared. GetNormal then reads (0, 0, 0) and
    // SetNormal does nothing.
    void DropNormals();

    // The conversion rules: 255 at or above 1, 0 at or below 0, else c × 255 + 0.5 truncated.
    static std::uint32_t ToArgb(const Color& c);
    static Color FromArgb(std::uint32_t argb);

    unsigned GetUsage() const { return usage; }
    bool HasColors() const { return hasColors; }
    bool HasNormals() const { return hasNormals; }
    unsigned GetStride() const { return stride; }
    unsigned GetVertexCount() const { return vertexCount; }
    bool IsLocked() const { return locked; }
    unsigned GetLockStart() const { return lockStart; }
    unsigned GetLockCount() const { return lockCount; }
    const std::uint8_t* GetData() const { return data.data(); }
    std::uint8_t* GetData() {
        written.Touch();
        return data.data();
    }
    // Serial and revision: whether a copy made of the buffer is still good.
    const BufferRevision& Written() const { return written; }
    unsigned GetColorOffset() const { return hasNormals ? 24 : 12; }
    unsigned GetTexCoordOffset() const { return GetColorOffset() + (hasColors ? 4 : 0); }

    // Element access for builders and tests; they do not lock.
    Vector3 GetPosition(unsigned i) const;
    void SetPosition(unsigned i, const Vector3& p);
    Vector3 GetNormal(unsigned i) const;
    void SetNormal(unsigned i, const Vector3& n);
    std::uint32_t GetColorArgb(unsigned i) const;  // 0 without colours
    void SetColorArgb(unsigned i, std::uint32_t argb);
    void GetTexCoord(unsigned i, float& u, float& v) const;
    void SetTexCoord(unsigned i, float u, float v);

protected:
    // Copies positions, normals and texture pairs; colours when both have them, white when
    // only this one has them.
    void CopyConverting(const VertexBuffer& source);

    unsigned usage;
    bool hasColors;
    bool hasNormals = true;
    unsigned stride;
    unsigned vertexCount;
    std::vector<std::uint8_t> data;
    bool locked = false;
    unsigned lockStart = 0, lockCount = 0;
    BufferRevision written;
};

}  // namespace VarnelEngine
