/*
 * Takes snapshots of what fixes a model's screen footprint and compares them exactly, so a figure
 * cached against one snapshot is reused only while nothing in it has changed. Written reads only
 * the buffers' serials, their revisions and the primitive settings, and Of adds the vertex-to-clip
 * matrix.
 */
#include "engine/render/MeshPlacement.h"

#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/VertexBuffer.h"

namespace VarnelEngine {

MeshPlacement MeshPlacement::Of(const Model& model) {
    MeshPlacement p = Written(model);
    // The camera keeps row-vector matrices, the model column-vector ones.
    p.toClip = model.camera->GetViewProjection().Transposed() * model.GetDrawWorld();
    return p;
}

MeshPlacement MeshPlacement::Written(const Model& model) {
    MeshPlacement p;
    p.vertexSerial = model.vertexBuffer->Written().GetSerial();
    p.vertexRevision = model.vertexBuffer->Written().GetRevision();
    p.indexSerial = model.indexBuffer->Written().GetSerial();
    p.indexRevision = model.indexBuffer->Written().GetRevision();
    p.primitives = model.primitiveCount;
    p.strip = model.strip;
    return p;
}

// memcmp compares bit patterns, so even a 0 turning into -0 counts as a change.
bool MeshPlacement::operator==(const MeshPlacement& o) const {
    return vertexSerial == o.vertexSerial && vertexRevision == o.vertexRevision &&
           indexSerial == o.indexSerial && indexRevision == o.indexRevision &&
           primitives == o.primitives && strip == o.strip &&
           // Exactly: Matrix4's own comparison allows for rounding, far more than a pixel.
           std::memcmp(toClip.Data(), o.toClip.Data(), 16 * sizeof(float)) == 0;
}

}  // namespace VarnelEngine
