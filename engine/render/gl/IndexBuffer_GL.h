#pragma once

#include "engine/render/IndexBuffer.h"

namespace VarnelEngine {

class RenderSystem;

// Plain memory; see VertexBuffer_GL.
class IndexBuffer_GL : public IndexBuffer {
public:
    IndexBuffer_GL(RenderSystem* renderSystem, unsigned usage, unsigned indexCount);
    // Copy with the given usage or the source's: width, counts, data and
    // range are the source's.
    IndexBuffer_GL(RenderSystem* renderSystem, unsigned usage, const IndexBuffer& source);

    RenderSystem* GetRenderSystem() const { return renderSystem; }

private:
    RenderSystem* renderSystem;
};

}  // namespace VarnelEngine
