#pragma once

#include "engine/render/VertexBuffer.h"

namespace VarnelEngine {

class RenderSystem;

// Plain memory drawn from client-side arrays; it owns no GL object, so any thread may fill it
// and the null backend uses it as well.
class VertexBuffer_GL : public VertexBuffer {
public:
    VertexBuffer_GL(RenderSystem* renderSystem, unsigned usage, bool hasColors,
                    unsigned vertexCount);
    // Converting copy.
    VertexBuffer_GL(RenderSystem* renderSystem, unsigned usage, bool hasColors,
                    const VertexBuffer& source);
    // Exact copy.
    VertexBuffer_GL(RenderSystem* renderSystem, const VertexBuffer& source);

    Color ColorFromArgb(std::uint32_t argb) const override { return FromArgb(argb); }
    std::uint32_t ArgbFromColor(const Color& c) const override { return ToArgb(c); }

    RenderSystem* GetRenderSystem() const { return renderSystem; }

private:
    RenderSystem* renderSystem;
};

}  // namespace VarnelEngine
