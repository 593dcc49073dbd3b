#pragma once

#include <cstdint>
#include <memory>

namespace VarnelEngine {

class IndexBuffer;
class Model;
class RenderSystem;
class Texture2D;
class TextureCoverage;
class VertexBuffer;

// A flat layer's unit quad cut down to the cells of its picture that show (see
// TextureCoverage): the opaque pass draws only cells holding opaque texels, the blended pass
// only cells that are neither empty nor wholly opaque, or every cell that shows while the
// layer fades. Same picture, a fraction of the fragments.
class LayerTrim {
public:
    struct Mesh {
        std::unique_ptr<VertexBuffer> vertices;
        std::unique_ptr<IndexBuffer> indices;
        unsigned triangles = 0;
    };

    ~LayerTrim();

    // A quad's corners: positions x0..x1 × y0..y1 at depth z showing u0..u1 × v0..v1, u
    // along x and v along y (either may run backwards).
    struct Quad {
        float x0, x1, y0, y1, z, u0, u1, v0, v1;
        bool operator==(const Quad&) const = default;
    };

    // The trim for a model drawn as a layer, made or refreshed in model.trim; null when the
    // model is not a plain quad over one clamped picture with a coverage grid.
    static LayerTrim* For(Model& model, RenderSystem& renderSystem);
    // The quad four vertices make, if they make an axis-aligned one with its picture
    // stretched along the axes.
    static bool QuadOf(const VertexBuffer& vertices, Quad& quad);

    const Mesh& Cover() const { return cover; }
    // The blended pass's cells; the cover pass already drew the opaque ones unless faded.
    const Mesh& Blend() const { return faded ? visible : edge; }
    bool IsFaded() const { return faded; }

private:
    LayerTrim() = default;
    void Build(RenderSystem& renderSystem, const TextureCoverage& coverage);
    void SetColour(std::uint32_t argb);

    const Texture2D* texture = nullptr;
    Quad quad{};
    bool coloured = false;
    std::uint32_t colour = 0xFFFFFFFFu;
    bool faded = false;
    Mesh cover, edge, visible;
};

}  // namespace VarnelEngine
