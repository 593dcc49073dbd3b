/*
 * Decides whether a model is a set of flat textured quads and cuts those quads down to the
 * coverage cells of their picture. For runs PlainPicture, UniformColour and QuadsOf, and reuses
 * model.trim when Fits finds the same picture and an unchanged MeshPlacement. Otherwise it
 * rebuilds only when the picture, the quads or the presence of vertex colours differ. Build
 * creates four meshes from the render system's buffers, and SetColour then writes the single
 * vertex colour into them and records fading. Applies runs the same checks behind a blend-state
 * test but builds nothing.
 */
#include "engine/render/LayerTrim.h"

#include <algorithm>
#include <cmath>

#include "engine/render/AnimationControl.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderUser.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCoverage.h"
#include "engine/render/VertexBuffer.h"

namespace VarnelEngine {

namespace {

// The picture a plain model shows: one stage, one frame, no texture matrix, clamped, and
// vertices that stay put.
const Texture2D* PlainPicture(const Model& model) {
    const ShaderUser* user = model.shaderUser;
    if (!user || model.secondShaderUser || user->stageCount != 1 || !user->GetShader() ||
        !model.vertexBuffer || !model.indexBuffer || (model.GetFlags() & ModelFlags::kSkeletal)) {
        return nullptr;
    }
    // A frame animation moves the quads every frame until it rests (a layer grown in) or for
    // good (swaying decor): the cells would be cut anew each frame.
    if ((model.GetFlags() & ModelFlags::kFrameAnimation) && model.animation &&
        model.animation->playing) {
        return nullptr;
    }
    const ShaderDescriptor::Stage& stage = user->stages[0];
    // Any scale or offset would move texels away from the vertices' u, v, so the coverage cells
    // could no longer be placed from them; several frames or non-zero address modes are refused
    // too.
    if (stage.kind != ShaderDescriptor::kSingle || stage.frameCount > 1 || stage.scaleU != 1 ||
        stage.scaleV != 1 || stage.offsetU != 0 || stage.offsetV != 0 || stage.addressU != 0 ||
        stage.addressV != 0) {
        return nullptr;
    }
    // The texture of stage 0's current frame is the one whose coverage grid gets cut.
    return user->GetShader()->GetTexture(0, stage.currentFrame);
}

// One colour for the whole mesh, or false for a gradient the cells could not copy.
bool UniformColour(const VertexBuffer& vertices, std::uint32_t& argb) {
    // A mesh without vertex colours counts as opaque white and always qualifies.
    argb = 0xFFFFFFFFu;
    if (!vertices.HasColors()) {
        return true;
    }
    argb = vertices.GetColorArgb(0);
    for (unsigned i = 1; i < vertices.GetVertexCount(); ++i) {
        if (vertices.GetColorArgb(i) != argb) {
            return false;
        }
    }
    return true;
}

// Four vertices v[0..3] as a parallelogram with the picture stretched along its sides.
bool QuadOfFour(const VertexBuffer& vb, const unsigned v[4], LayerTrim::Quad& quad) {
    Vector3 p[4];
    float u[4], t[4];
    for (unsigned i = 0; i < 4; ++i) {
        p[i] = vb.GetPosition(v[i]);
        vb.GetTexCoord(v[i], u[i], t[i]);
        // Normals must match exactly, because the quad keeps the one normal of v[0] for every cut
        // vertex.
        if (!(vb.GetNormal(v[i]) == vb.GetNormal(v[0]))) {
            return false;
        }
    }
    // u = 0.25, 0.75, 0.75, 0.25 and v = 0, 0, 0.5, 0.5 give uLow 0.25, uHigh 0.75, vLow 0 and
    // vHigh 0.5.
    const float uLow = *std::min_element(u, u + 4), uHigh = *std::max_element(u, u + 4);
    const float vLow = *std::min_element(t, t + 4), vHigh = *std::max_element(t, t + 4);
    if (!(uLow < uHigh) || !(vLow < vHigh) || uLow < 0 || uHigh > 1 || vLow < 0 || vHigh > 1) {
        return false;  // within the picture once: clamped addressing shows nothing else
    }
    // corner[a][b]: the vertex at u = a ? uHigh : uLow, v = b ? vHigh : vLow.
    int corner[2][2] = {{-1, -1}, {-1, -1}};
    for (int i = 0; i < 4; ++i) {
        const int a = u[i] == uLow ? 0 : u[i] == uHigh ? 1 : -1;
        const int b = t[i] == vLow ? 0 : t[i] == vHigh ? 1 : -1;
        // Each vertex must sit at an extreme u and an extreme v, and each corner may be taken
        // once; a vertex at u = 0.5 in that example fails.
        if (a < 0 || b < 0 || corner[a][b] >= 0) {
            return false;
        }
        corner[a][b] = i;
    }
    const Vector3 p00 = p[corner[0][0]], p10 = p[corner[1][0]], p01 = p[corner[0][1]],
                  p11 = p[corner[1][1]];
    const Vector3 alongU = p10 - p00, alongV = p01 - p00;
    const Vector3 across = alongU.Cross(alongV);
    const float size = std::max(alongU.LengthSquared(), alongV.LengthSquared());
    const Vector3 skew = p11 - p10 - alongV;
    // The first test refuses a degenerate quad whose sides are (nearly) parallel, the second a p11
    // off p10 + alongV, i.e. no parallelogram. For p00 (0,0,0), p10 (2,0,0), p01 (0,1,0), p11
    // (2,1,0): size 4, across (0,0,2) with square 4, skew zero, so it passes.
    if (across.LengthSquared() <= 1e-12f * size * size || skew.LengthSquared() > 1e-8f * size) {
        return false;
    }
    quad.origin = p00;
    quad.alongU = alongU;
    quad.alongV = alongV;
    quad.normal = vb.GetNormal(v[0]);
    quad.u0 = uLow;
    quad.u1 = uHigh;
    quad.v0 = vLow;
    quad.v1 = vHigh;
    // Provisional; QuadsOf overwrites it from the first triangle's winding.
    quad.facing = 1;
    return true;
}

}  // namespace

Vector3 LayerTrim::Quad::At(float u, float v) const {
    // With u0 0.25 and u1 0.75, u = 0.5 lands halfway along alongU.
    return origin + alongU * ((u - u0) / (u1 - u0)) + alongV * ((v - v0) / (v1 - v0));
}

LayerTrim::~LayerTrim() = default;

bool LayerTrim::QuadsOf(const VertexBuffer& vertices, const IndexBuffer& indices, bool strip,
                        unsigned indexCount, std::vector<Quad>& quads) {
    quads.clear();
    const unsigned count = vertices.GetVertexCount();
    if (indexCount > indices.GetCount()) {
        return false;
    }
    if (count == 0 || count % 4 != 0) {
        return false;
    }
    // A strip is only taken for a single quad with four indices; a list needs exactly six indices
    // per quad, e.g. 8 vertices and 12 indices.
    if (strip ? !(count == 4 && indexCount == 4) : indexCount != count / 4 * 6) {
        return false;
    }
    const unsigned perQuad = strip ? 4 : 6;
    for (unsigned q = 0; q < count / 4; ++q) {
        unsigned first[3];
        for (unsigned k = 0; k < perQuad; ++k) {
            const unsigned index = indices.GetIndex(q * perQuad + k);
            // Quad q may index only its own vertices: for q = 1 that is 4 to 7.
            if (index < 4 * q || index >= 4 * q + 4) {
                return false;
            }
            if (k < 3) {
                first[k] = index;
            }
        }
        const unsigned four[4] = {4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 3};
        Quad quad{};
        if (!QuadOfFour(vertices, four, quad)) {
            return false;
        }
        // The winding of its first triangle, kept for culling.
        const Vector3 a = vertices.GetPosition(first[0]), b = vertices.GetPosition(first[1]),
                      c = vertices.GetPosition(first[2]);
        // A first triangle whose normal points against alongU × alongV is wound the other way, so
        // the quad faces −1.
        quad.facing = (b - a).Cross(c - a).Dot(quad.alongU.Cross(quad.alongV)) < 0 ? -1.0f : 1.0f;
        quads.push_back(quad);
    }
    return true;
}

bool LayerTrim::Fits(const Model& model, const Texture2D* picture) const {
    // A null picture never fits; otherwise the picture and the mesh's written state must both be
    // those the trim was built or last checked for.
    return picture && picture == texture && checked == MeshPlacement::Written(model);
}

bool LayerTrim::Applies(const Model& model) {
    const ShaderUser* user = model.shaderUser;
    // Only models with the lowest shader-user flag bit set that blend source alpha onto inverse
    // source alpha or onto one qualify.
    if (!user || !(user->flags & 1) || user->srcBlend != kBlendSrcAlpha ||
        (user->dstBlend != kBlendInvSrcAlpha && user->dstBlend != kBlendOne)) {
        return false;
    }
    const Texture2D* picture = PlainPicture(model);
    // A trim already valid for this mesh skips rescanning the colours and quads.
    if (model.trim && model.trim->Fits(model, picture)) {
        return true;
    }
    std::uint32_t argb = 0;
    std::vector<Quad> quads;
    // A strip of n triangles uses n + 2 indices and a list 3n, so two strip triangles ask for 4.
    return picture && picture->GetCoverage() && UniformColour(*model.vertexBuffer, argb) &&
           QuadsOf(*model.vertexBuffer, *model.indexBuffer, model.strip,
                   model.strip ? model.primitiveCount + 2 : model.primitiveCount * 3, quads);
}

LayerTrim* LayerTrim::For(Model& model, RenderSystem& renderSystem) {
    const Texture2D* picture = PlainPicture(model);
    if (model.trim && model.trim->Fits(model, picture)) {
        return model.trim.get();
    }
    const TextureCoverage* coverage = picture ? picture->GetCoverage() : nullptr;
    std::uint32_t argb = 0;
    std::vector<Quad> quads;
    if (!coverage || !UniformColour(*model.vertexBuffer, argb) ||
        !QuadsOf(*model.vertexBuffer, *model.indexBuffer, model.strip,
                 model.strip ? model.primitiveCount + 2 : model.primitiveCount * 3, quads)) {
        // A model that no longer qualifies loses its old trim, so a later Fits cannot revive it.
        model.trim.reset();
        return nullptr;
    }
    LayerTrim* trim = model.trim.get();
    const bool coloured = model.vertexBuffer->HasColors();
    // Quads compare member by member; when nothing differs the existing meshes stay and only the
    // colour and checked state are refreshed.
    if (!trim || trim->texture != picture || trim->quads != quads || trim->coloured != coloured) {
        model.trim.reset(new LayerTrim);
        trim = model.trim.get();
        trim->texture = picture;
        trim->quads = std::move(quads);
        trim->coloured = coloured;
        trim->Build(renderSystem, *coverage);
    }
    trim->SetColour(argb);
    trim->checked = MeshPlacement::Written(model);
    return trim;
}

void LayerTrim::Build(RenderSystem& renderSystem, const TextureCoverage& coverage) {
    auto make = [&](Mesh& mesh, std::uint8_t all, std::uint8_t none) {
        // The cells come from coverage.Runs with the pair of masks each of the four meshes passes
        // in below.
        const std::vector<TextureCoverage::Rect> cells = coverage.Runs(all, none);
        // Per quad, only the cells it shows, cut to its part of the picture.
        std::vector<std::pair<const Quad*, TextureCoverage::Rect>> rects;
        for (const Quad& quad : quads) {
            for (TextureCoverage::Rect r : cells) {
                r.u0 = std::max(r.u0, quad.u0);
                r.u1 = std::min(r.u1, quad.u1);
                r.v0 = std::max(r.v0, quad.v0);
                r.v1 = std::min(r.v1, quad.v1);
                // A cell spanning u 0.5 to 1 over a quad showing 0.25 to 0.75 becomes 0.5 to 0.75;
                // cells outside the quad's part of the picture fall away.
                if (r.u0 < r.u1 && r.v0 < r.v1) {
                    rects.emplace_back(&quad, r);
                }
            }
        }
        const auto count = static_cast<unsigned>(rects.size());
        mesh.triangles = 2 * count;
        // With no cells the mesh keeps null buffers and zero triangles, which SetColour skips.
        if (count == 0) {
            return;
        }
        mesh.vertices.reset(renderSystem.CreateVertexBuffer(0, coloured, 4 * count));
        mesh.indices.reset(renderSystem.CreateIndexBuffer(0, 6 * count));
        mesh.vertices->Lock(0, 4 * count);
        mesh.indices->Lock(0, 6 * count);
        for (unsigned i = 0; i < count; ++i) {
            const Quad& quad = *rects[i].first;
            const TextureCoverage::Rect& r = rects[i].second;
            // Corners go around the cell, so the index orders below split it along the diagonal
            // from corner 0 to corner 2.
            const float corners[4][2] = {{r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}};
            for (unsigned k = 0; k < 4; ++k) {
                const float u = corners[k][0], v = corners[k][1];
                mesh.vertices->SetPosition(4 * i + k, quad.At(u, v));
                mesh.vertices->SetNormal(4 * i + k, quad.normal);
                mesh.vertices->SetTexCoord(4 * i + k, u, v);
            }
            // Counter-clockwise seen from alongU × alongV, or the other way as the quad was.
            const unsigned forward[6] = {0, 1, 2, 0, 2, 3}, backward[6] = {0, 2, 1, 0, 3, 2};
            const unsigned* order = quad.facing > 0 ? forward : backward;
            for (unsigned k = 0; k < 6; ++k) {
                // Each cell's indices are offset by its own four vertices.
                mesh.indices->SetIndex(6 * i + k, 4 * i + order[k]);
            }
        }
        mesh.vertices->Unlock();
        mesh.indices->Unlock();
    };
    make(solid, TextureCoverage::kAllOpaque, 0);
    make(cover, TextureCoverage::kAnyOpaque, TextureCoverage::kAllOpaque);
    make(edge, TextureCoverage::kAnyVisible, TextureCoverage::kAllOpaque);
    make(visible, TextureCoverage::kAnyVisible, 0);
    // Resetting the recorded colour to white makes the following SetColour write any other colour
    // into the new vertices.
    colour = 0xFFFFFFFFu;
}

void LayerTrim::SetColour(std::uint32_t argb) {
    // Any alpha below 0xFF counts as faded, even for a mesh without vertex colours; 0x80FFFFFF
    // makes Blend return the visible mesh.
    faded = (argb >> 24) != 0xFF;
    // Uncoloured meshes have no colour to write, and an unchanged colour needs no rewrite.
    if (!coloured || argb == colour) {
        return;
    }
    colour = argb;
    for (Mesh* mesh : {&solid, &cover, &edge, &visible}) {
        if (!mesh->vertices) {
            continue;
        }
        // The whole buffer is locked, since every vertex takes the new colour.
        mesh->vertices->Lock(0, mesh->vertices->GetVertexCount());
        for (unsigned i = 0; i < mesh->vertices->GetVertexCount(); ++i) {
            mesh->vertices->SetColorArgb(i, argb);
        }
        mesh->vertices->Unlock();
    }
}

}  // namespace VarnelEngine
