/*
 * Validates a ModelData and serialises it as a "VEMLF" file. The flags pick one layout: static,
 * frame animation or skinned. That layout decides which counts, bone data and vertex sets are
 * written and how many bounding boxes follow. All checks throw std::invalid_argument through Fail.
 * Most checks run before any bytes are written, but skinned vertex and influence limits are
 * checked while writing.
 */
#include "tools/contentlib/ModelWriter.h"

#include <algorithm>
#include <stdexcept>

#include "tools/contentlib/BinaryWriter.h"

namespace ContentTools {

namespace {

void WriteVec(BinaryWriter& out, const Vec3& v) {
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

// The vertex record is u, v, normal xyz, position xyz: eight floats in the order Vertex declares.
void WriteVertex(BinaryWriter& out, const Vertex& v) {
    out.F32(v.u);
    out.F32(v.v);
    WriteVec(out, v.normal);
    WriteVec(out, v.position);
}

void Fail(const std::string& why) {
    throw std::invalid_argument("model: " + why);
}

// A skinned model has no plain positions, so each vertex's point is the weight-blended sum of its
// influences' bone-relative positions. The bounds are then taken over those points.
Box SkinBounds(const std::vector<SkinVertex>& vertices) {
    std::vector<Vertex> points;
    for (const auto& v : vertices) {
        Vec3 p;
        for (const auto& i : v.influences) {
            p = p + i.position * i.weight;
        }
        points.push_back({0, 0, {}, p});
    }
    return ModelWriter::BoundsOf(points);
}

}  // namespace

// The frame count comes from skinFrameCount for skinned models and from the number of vertex sets
// otherwise.
uint32_t ModelData::FrameCount() const {
    if (flags & ModelFlags::Skinned) {
        return skinFrameCount;
    }
    return static_cast<uint32_t>(frames.size());
}

uint32_t ModelData::VertexCount() const {
    if (flags & ModelFlags::Skinned) {
        return static_cast<uint32_t>(skinVertices.size());
    }
    return frames.empty() ? 0 : static_cast<uint32_t>(frames[0].size());
}

Box ModelWriter::BoundsOf(const std::vector<Vertex>& vertices) {
    // An empty vertex list gives a default-constructed Box.
    if (vertices.empty()) {
        return {};
    }
    Box b{vertices[0].position, vertices[0].position};
    for (const auto& v : vertices) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y),
                 std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y),
                 std::max(b.max.z, v.position.z)};
    }
    return b;
}

std::vector<uint8_t> ModelWriter::Write(const ModelData& m) {
    const uint32_t layout =
        m.flags & (ModelFlags::Static | ModelFlags::FrameAnimation | ModelFlags::Skinned);
    if (layout != ModelFlags::Static && layout != ModelFlags::FrameAnimation &&
        layout != ModelFlags::Skinned) {
        Fail("exactly one of static, frame animation or skinned must be set");
    }
    if (m.flags & ModelFlags::Active) {
        // Loaded originals must stay unlisted; the code activates the copies it shows.
        Fail("the active flag is never stored in a file");
    }
    const bool skinned = layout == ModelFlags::Skinned;
    const bool animated = layout == ModelFlags::FrameAnimation;
    const uint32_t frameCount = m.FrameCount();
    const uint32_t vertexCount = m.VertexCount();
    if (frameCount == 0) {
        Fail("no frames");
    }
    if (layout == ModelFlags::Static && m.frames.size() != 1) {
        Fail("a static model has exactly one vertex set");
    }
    for (const auto& f : m.frames) {
        if (f.size() != vertexCount) {
            Fail("frames of different vertex counts");
        }
    }
    for (uint32_t i : m.indices) {
        if (i >= vertexCount) {
            Fail("index " + std::to_string(i) + " beyond " + std::to_string(vertexCount) +
                 " vertices");
        }
    }
    if ((m.flags & ModelFlags::TriangleList) && m.indices.size() % 3 != 0) {
        Fail("a triangle list needs a multiple of three indices");
    }
    // The index width below depends on the number of indices, not on the vertex count. Indices
    // that reach past 65535 must therefore be written wide, which only happens with at least 65536
    // indices.
    if (vertexCount > 65535 && m.indices.size() < 65536) {
        // Short indices cannot address the vertices: pad would change the mesh, so refuse.
        Fail("more than 65535 vertices need at least 65536 indices");
    }
    // Frame-animated models carry one box per frame. Static and skinned models carry a single box.
    const uint32_t boxCount = animated ? frameCount : 1;
    if (!m.boxes.empty() && m.boxes.size() != boxCount) {
        Fail("one box per frame (frame animation) or one box");
    }

    BinaryWriter out("VEMLF", version);
    out.U32(m.flags);
    // Frame count and frames per second appear only for the two animated layouts; static files go
    // straight on.
    if (m.flags & (ModelFlags::FrameAnimation | ModelFlags::Skinned)) {
        out.U32(frameCount);
        out.F32(m.framesPerSecond);
    }
    if (skinned) {
        if (m.bones.size() > 65535) {
            Fail("too many bones");
        }
        // Keys are stored frame by frame, one per bone. For example, 10 frames and 3 bones need 30
        // keys.
        if (m.keys.size() != size_t(frameCount) * m.bones.size()) {
            Fail("a skinned model needs frameCount x boneCount keys");
        }
        out.U16(static_cast<uint16_t>(m.bones.size()));
        for (const auto& b : m.bones) {
            out.U8(b.flag);
            out.String(b.name);
            WriteVec(out, b.box.min);
            WriteVec(out, b.box.max);
            out.U16(b.value0);
            out.U16(b.value1);
        }
        for (const auto& k : m.keys) {
            WriteVec(out, k.position);
            out.Floats(k.rotation, 4);
            WriteVec(out, k.scale);
        }
    }
    out.U32(static_cast<uint32_t>(m.indices.size()));
    out.U32(vertexCount);
    // With 65536 or more indices every index is 32-bit, otherwise 16-bit.
    const bool wide = m.indices.size() >= 65536;
    for (uint32_t i : m.indices) {
        if (wide) {
            out.U32(i);
        } else {
            out.U16(static_cast<uint16_t>(i));
        }
    }
    if (skinned) {
        for (const auto& v : m.skinVertices) {
            // The 1-to-4 influence limit is checked here, while writing. A bad vertex throws after
            // earlier bytes are already in the buffer, but no result is returned.
            if (v.influences.empty() || v.influences.size() > 4) {
                Fail("a skinned vertex has 1 to 4 influences");
            }
            out.F32(v.u);
            out.F32(v.v);
            out.U16(static_cast<uint16_t>(v.influences.size()));
            for (const auto& i : v.influences) {
                if (i.bone >= m.bones.size()) {
                    Fail("influence of a missing bone");
                }
                out.U16(i.bone);
                out.F32(i.weight);
                WriteVec(out, i.normal);
                WriteVec(out, i.position);
            }
        }
    } else {
        // A static model writes only frames[0]. A frame-animated model writes every frame, each
        // with the same vertex count checked above.
        for (uint32_t f = 0; f < (animated ? frameCount : 1); ++f) {
            for (const auto& v : m.frames[f]) {
                WriteVertex(out, v);
            }
        }
    }
    // Explicit boxes take priority. Otherwise skinned models get a single blended-position box,
    // and other models get exact per-frame bounds.
    for (uint32_t f = 0; f < boxCount; ++f) {
        Box b;
        if (!m.boxes.empty()) {
            b = m.boxes[f];
        } else if (skinned) {
            b = SkinBounds(m.skinVertices);
        } else {
            b = BoundsOf(m.frames[f]);
        }
        WriteVec(out, b.min);
        WriteVec(out, b.max);
    }
    return out.Finish();
}

}  // namespace ContentTools
