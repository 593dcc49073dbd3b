/*
 * Each constructor makes a buffer of client-side vertex memory tied to a render system: fresh and
 * white, a converted copy, or a byte-for-byte copy of another buffer.
 */
#include "engine/render/gl/VertexBuffer_GL.h"

namespace VarnelEngine {

VertexBuffer_GL::VertexBuffer_GL(RenderSystem* renderSystem, unsigned usage, bool hasColors,
                                 unsigned vertexCount)
    : VertexBuffer(usage, hasColors, vertexCount), renderSystem(renderSystem) {
    // Every vertex starts as opaque white instead of whatever colour the storage held.
    SetAllColors(Color(1, 1, 1, 1));
}

VertexBuffer_GL::VertexBuffer_GL(RenderSystem* renderSystem, unsigned usage, bool hasColors,
                                 const VertexBuffer& source)
    : VertexBuffer(usage, hasColors, source.GetVertexCount()), renderSystem(renderSystem) {
    // The source may differ in usage and colour layout, so it is copied through CopyConverting
    // instead of by bytes.
    CopyConverting(source);
}

VertexBuffer_GL::VertexBuffer_GL(RenderSystem* renderSystem, const VertexBuffer& source)
    : VertexBuffer(source.GetUsage(), source.HasColors(), source.GetVertexCount()),
      renderSystem(renderSystem) {
    // Normals are dropped first so this buffer's stride equals the source's; the byte copy below
    // relies on identical layouts.
    if (!source.HasNormals()) {
        DropNormals();
    }
    data.assign(source.GetData(),
                source.GetData() + static_cast<std::size_t>(vertexCount) * stride);
}

}  // namespace VarnelEngine
