/*
 * Estimates how many picture texels one target pixel covers at most for a textured mesh. The model
 * overload gets the one plain texture from PictureOf, builds the clip transform from the model's
 * camera and world matrix, and passes the buffers to the mesh overload. The mesh overload projects
 * each triangle's corners to pixels and solves for the texture-coordinate gradients per pixel.
 * Infinity is returned whenever the measure cannot be made.
 */
#include "engine/render/TexelDensity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VertexBuffer.h"

namespace VarnelEngine {

namespace {

// Returned when no density can be measured; it compares greater than every finite density.
constexpr float kUnknown = std::numeric_limits<float>::infinity();

}  // namespace

float TexelDensity::Of(const VertexBuffer& vertices, const IndexBuffer& indices, bool strip,
                       unsigned triangles, unsigned pictureWidth, unsigned pictureHeight,
                       const Matrix4& toClip, PixelSize target) {
    // A strip of n triangles needs n + 2 indices and a list needs 3n; for example, 4 triangles
    // need 6 or 12.
    const unsigned indexCount = strip ? triangles + 2 : triangles * 3;
    if (triangles == 0 || indexCount > indices.GetCount()) {
        return kUnknown;
    }
    struct Corner {
        float x, y, u, v;
    };
    auto corner = [&](unsigned k, Corner& c) {
        const unsigned i = indices.GetIndex(k);
        if (i >= vertices.GetVertexCount()) {
            return false;
        }
        const Vector4 clip = toClip.Transform(Vector4(vertices.GetPosition(i), 1));
        // A w at or below zero puts the corner at or behind the eye, where dividing by w would
        // mirror it. The negated test also rejects NaN.
        if (!(clip.w > 1e-6f)) {
            return false;
        }
        // x/w runs from -1 to 1, so half the target size turns it into pixels about the centre:
        // x/w of 0.5 on an 800-wide target gives 200.
        c.x = clip.x / clip.w * 0.5f * static_cast<float>(target.width);
        c.y = clip.y / clip.w * 0.5f * static_cast<float>(target.height);
        vertices.GetTexCoord(i, c.u, c.v);
        c.u *= static_cast<float>(pictureWidth);
        c.v *= static_cast<float>(pictureHeight);
        return true;
    };
    float most = 0;
    for (unsigned t = 0; t < triangles; ++t) {
        // Strip triangles alternate winding, which does not matter here: swapping two corners
        // flips the sign of both det and the numerators, so the gradients stay the same.
        const unsigned k = strip ? t : 3 * t;
        Corner a, b, c;
        if (!corner(k, a) || !corner(k + 1, b) || !corner(k + 2, c)) {
            return kUnknown;
        }
        // The picture's change per pixel along x and y, from the triangle's two edges.
        const float ex1 = b.x - a.x, ey1 = b.y - a.y, ex2 = c.x - a.x, ey2 = c.y - a.y;
        const float det = ex1 * ey2 - ey1 * ex2;
        // A near-zero area in pixels means the triangle is edge-on or degenerate. It is skipped
        // rather than divided by almost zero.
        if (!(std::abs(det) > 1e-6f)) {
            continue;
        }
        const float du1 = b.u - a.u, dv1 = b.v - a.v, du2 = c.u - a.u, dv2 = c.v - a.v;
        // Cramer's rule on the 2x2 system linking the two pixel edges to their texel changes.
        const float dudx = (du1 * ey2 - du2 * ey1) / det, dvdx = (dv1 * ey2 - dv2 * ey1) / det;
        const float dudy = (du2 * ex1 - du1 * ex2) / det, dvdy = (dv2 * ex1 - dv1 * ex2) / det;
        // Each hypot is the texel distance covered by one pixel step along that screen axis; dudx
        // 2 and dvdx 0 give 2.
        most = std::max({most, std::hypot(dudx, dvdx), std::hypot(dudy, dvdy)});
    }
    return most;
}

const Texture2D* TexelDensity::PictureOf(const Model& model) {
    const ShaderUser* user = model.shaderUser;
    // A second shader user, more than one stage, the skeletal flag or a missing camera, shader or
    // buffer leaves no single plain picture to measure.
    if (!model.camera || !user || model.secondShaderUser || user->stageCount != 1 ||
        !user->GetShader() || !model.vertexBuffer || !model.indexBuffer ||
        (model.GetFlags() & ModelFlags::kSkeletal)) {
        return nullptr;
    }
    const ShaderDescriptor::Stage& stage = user->stages[0];
    // A scale or offset on the stage would change the coordinates the buffers hold, so such stages
    // are refused.
    if (stage.kind != ShaderDescriptor::kSingle || stage.scaleU != 1 || stage.scaleV != 1 ||
        stage.offsetU != 0 || stage.offsetV != 0) {
        return nullptr;
    }
    return user->GetShader()->GetTexture(0, stage.currentFrame);
}

float TexelDensity::Of(const Model& model, PixelSize target) {
    const Texture2D* picture = PictureOf(model);
    if (!picture) {
        return kUnknown;
    }
    // The camera keeps row-vector matrices, the model column-vector ones.
    const Matrix4 toClip = model.camera->GetViewProjection().Transposed() * model.GetDrawWorld();
    // The surface size is used because the levels are built at the rounded power-of-two size, not
    // at the image's own size.
    return Of(*model.vertexBuffer, *model.indexBuffer, model.strip, model.primitiveCount,
              picture->GetSurfaceWidth(), picture->GetSurfaceHeight(), toClip, target);
}

}  // namespace VarnelEngine
