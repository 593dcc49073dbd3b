#pragma once

#include "engine/render/RenderSystem.h"

namespace VarnelEngine {

class IndexBuffer;
class Matrix4;
class Model;
class Texture2D;
class VertexBuffer;

// How many texels of its picture a flat mesh shows per pixel of the target at most, along
// either screen axis. At one or fewer a mip-mapped filter can only choose level 0.
class TexelDensity {
public:
    // Infinity when a corner lies behind the eye or an index is out of range; triangles
    // without area on the target draw nothing and count for nothing.
    static float Of(const VertexBuffer& vertices, const IndexBuffer& indices, bool strip,
                    unsigned triangles, unsigned pictureWidth, unsigned pictureHeight,
                    const Matrix4& toClip, PixelSize target);
    // A model's mesh as its camera shows it, with its one plain picture (a single texture,
    // not moved or scaled); infinity for any other model.
    static float Of(const Model& model, PixelSize target);
    // That one plain picture; none for any other model.
    static const Texture2D* PictureOf(const Model& model);
};

}  // namespace VarnelEngine
