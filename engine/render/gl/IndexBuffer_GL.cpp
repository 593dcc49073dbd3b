/*
 * Creates GL index buffers as plain memory tied to a render system; the second constructor copies
 * another buffer.
 */
#include "engine/render/gl/IndexBuffer_GL.h"

namespace VarnelEngine {

IndexBuffer_GL::IndexBuffer_GL(RenderSystem* renderSystem, unsigned usage, unsigned indexCount)
    : IndexBuffer(usage, indexCount), renderSystem(renderSystem) {}

IndexBuffer_GL::IndexBuffer_GL(RenderSystem* renderSystem, unsigned usage,
                               const IndexBuffer& source)
    : IndexBuffer(usage, source.GetCapacity()), renderSystem(renderSystem) {
    count = source.GetCount();
    // Copies the whole capacity, not only the used count, and takes over the cached range so a
    // dirty range is computed again later.
    data.assign(source.GetData(),
                source.GetData() + static_cast<std::size_t>(capacity) * indexSize);
    rangeDirty = source.IsRangeDirty();
    minIndex = source.GetMinIndex();
    indexRange = source.GetIndexRange();
}

}  // namespace VarnelEngine
