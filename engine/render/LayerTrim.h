#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/MeshPlacement.h"

namespace VarnelEngine {

class IndexBuffer;
class Model;
class RenderSystem;
class Texture2D;
class TextureCoverage;
class VertexBuffer;

// A flat layer's quads cut down to the cells of its picture that show (see TextureCoverage):
// the opaque pass draws the cells opaque throughout as solid and only the other cells
// holding opaque texels with its alpha test; the blended pass draws only cells that are
// neither empty nor wholly opaque, or every cell that shows while the layer fades. Same
// picture, a fraction of the fragments.
class LayerTrim {
public:
    struct Mesh {
        std::unique_ptr<VertexBuffer> vertices;
        std::unique_ptr<IndexBuffer> indices;
        unsigned triangles = 0;
    };

    ~LayerTrim();

    // A flat parallelogram showing u0..u1 × v0..v1 of the picture stretched over it: the
    // point at (u, v) is origin + (u − u0) / (u1 − u0) · alongU + (v − v0) / (v1 − v0) · alongV.
    // facing: the winding of its first triangle seen from alongU × alongV (+1 or −1).
    struct Quad {
        Vector3 origin, alongU, alongV, normal;
        float u0, u1, v0, v1;
        float facing;
        bool operator==(const Quad&) const = default;
        Vector3 At(float u, float v) const;
    };

    // The trim for a model, made or refreshed in model.trim; null when the model is not
    // made of flat quads over one clamped picture with a coverage grid.
    static LayerTrim* For(Model& model, RenderSystem& renderSystem);
    // Whether For would trim the model and it blends by source alpha, where leaving out
    // cells that do not show changes nothing; such models are drawn one by one.
    static bool Applies(const Model& model);
    // The quads a mesh is made of: four vertices each, their triangles among their own four
    // (a list of six indices per quad, or one four-index strip). False for anything else.
    static bool QuadsOf(const VertexBuffer& vertices, const IndexBuffer& indices, bool strip,
                        unsigned indexCount, std::vector<Quad>& quads);

    // The opaque pass: cells opaque throughout, then cells with some opaque texel.
    const Mesh& Solid() const { return solid; }
    const Mesh& Cover() const { return cover; }
    // The blended pass's cells; the cover pass already drew the opaque ones unless faded.
    const Mesh& Blend() const { return faded ? visible : edge; }
    // Every cell that shows: a blended model drawn in one pass.
    const Mesh& Visible() const { return visible; }
    bool IsFaded() const { return faded; }

private:
    LayerTrim() = default;
    void Build(RenderSystem& renderSystem, const TextureCoverage& coverage);
    void SetColour(std::uint32_t argb);
    // Built for this picture and the model's mesh as it is.
    bool Fits(const Model& model, const Texture2D* picture) const;

    // The mesh as the trim last found it made of quads in one colour
    // (MeshPlacement::Written): while its buffers and triangles stay, so do the quads and
    // the colour.
    MeshPlacement checked;
    const Texture2D* texture = nullptr;
    std::vector<Quad> quads;
    bool coloured = false;
    std::uint32_t colour = 0xFFFFFFFFu;
    bool faded = false;
    Mesh solid, cover, edge, visible;
};

}  // namespace VarnelEngine
