#pragma once

#include <cstdint>

#include "engine/math/Matrix4.h"

namespace VarnelEngine {

class Model;

// Everything that decides where a model's triangles fall on the screen: the matrix from its
// vertices to clip space, the revisions of its buffers and how many triangles it draws. Two
// equal placements give the same screen area and texel density, whichever model they came
// from, so a figure worked out for one can be kept while its placement stays.
struct MeshPlacement {
    Matrix4 toClip;
    std::uint64_t vertexSerial = 0, vertexRevision = 0;
    std::uint64_t indexSerial = 0, indexRevision = 0;
    unsigned primitives = 0;
    bool strip = false;

    // The model's placement; it must have a camera and both buffers.
    static MeshPlacement Of(const Model& model);
    // Only what is written to the model's buffers and how many triangles it draws, with an
    // identity matrix: for what depends on the mesh alone. It must have both buffers.
    static MeshPlacement Written(const Model& model);
    bool operator==(const MeshPlacement& o) const;
};

}  // namespace VarnelEngine
