#include "engine/render/LayerTrim.h"

#include <algorithm>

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

// The picture a plain layer quad shows: one stage, one frame, no texture matrix, clamped.
const Texture2D* PlainPicture(const Model& model) {
    const ShaderUser* user = model.shaderUser;
    if (!user || model.secondShaderUser || user->stageCount != 1 || !user->GetShader() ||
        !model.vertexBuffer || !model.indexBuffer || model.vertexBuffer->GetVertexCount() != 4) {
        return nullptr;
    }
    const ShaderDescriptor::Stage& stage = user->stages[0];
    if (stage.kind != ShaderDescriptor::kSingle || stage.frameCount > 1 || stage.scaleU != 1 ||
        stage.scaleV != 1 || stage.offsetU != 0 || stage.offsetV != 0 || stage.addressU != 0 ||
        stage.addressV != 0) {
        return nullptr;
    }
    return user->GetShader()->GetTexture(0, stage.currentFrame);
}

// One colour for the whole quad, or false for a gradient the cells could not copy.
bool UniformColour(const VertexBuffer& vertices, std::uint32_t& argb) {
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

}  // namespace

LayerTrim::~LayerTrim() = default;

bool LayerTrim::QuadOf(const VertexBuffer& vertices, Quad& quad) {
    if (vertices.GetVertexCount() != 4) {
        return false;
    }
    Vector3 p[4];
    float u[4], v[4];
    for (unsigned i = 0; i < 4; ++i) {
        p[i] = vertices.GetPosition(i);
        vertices.GetTexCoord(i, u[i], v[i]);
    }
    quad.x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    quad.x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    quad.y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    quad.y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    quad.z = p[0].z;
    if (!(quad.x0 < quad.x1) || !(quad.y0 < quad.y1)) {
        return false;
    }
    bool seen[2][2] = {};
    bool uSet[2] = {}, vSet[2] = {};
    float uAt[2] = {}, vAt[2] = {};
    for (unsigned i = 0; i < 4; ++i) {
        const int cx = p[i].x == quad.x0 ? 0 : p[i].x == quad.x1 ? 1 : -1;
        const int cy = p[i].y == quad.y0 ? 0 : p[i].y == quad.y1 ? 1 : -1;
        if (cx < 0 || cy < 0 || p[i].z != quad.z || seen[cx][cy]) {
            return false;
        }
        seen[cx][cy] = true;
        // u must follow x alone and v y alone.
        if ((uSet[cx] && uAt[cx] != u[i]) || (vSet[cy] && vAt[cy] != v[i])) {
            return false;
        }
        uSet[cx] = vSet[cy] = true;
        uAt[cx] = u[i];
        vAt[cy] = v[i];
    }
    quad.u0 = uAt[0];
    quad.u1 = uAt[1];
    quad.v0 = vAt[0];
    quad.v1 = vAt[1];
    // Within the picture once: clamped addressing shows nothing else.
    auto inside = [](float t) { return t >= 0 && t <= 1; };
    return quad.u0 != quad.u1 && quad.v0 != quad.v1 && inside(quad.u0) && inside(quad.u1) &&
           inside(quad.v0) && inside(quad.v1);
}

LayerTrim* LayerTrim::For(Model& model, RenderSystem& renderSystem) {
    const Texture2D* picture = PlainPicture(model);
    const TextureCoverage* coverage = picture ? picture->GetCoverage() : nullptr;
    std::uint32_t argb = 0;
    Quad quad{};
    if (!coverage || !UniformColour(*model.vertexBuffer, argb) ||
        !QuadOf(*model.vertexBuffer, quad)) {
        model.trim.reset();
        return nullptr;
    }
    LayerTrim* trim = model.trim.get();
    const bool coloured = model.vertexBuffer->HasColors();
    if (!trim || trim->texture != picture || !(trim->quad == quad) || trim->coloured != coloured) {
        model.trim.reset(new LayerTrim);
        trim = model.trim.get();
        trim->texture = picture;
        trim->quad = quad;
        trim->coloured = coloured;
        trim->Build(renderSystem, *coverage);
    }
    trim->SetColour(argb);
    return trim;
}

void LayerTrim::Build(RenderSystem& renderSystem, const TextureCoverage& coverage) {
    auto make = [&](Mesh& mesh, std::uint8_t all, std::uint8_t none) {
        std::vector<TextureCoverage::Rect> rects = coverage.Runs(all, none);
        // Only what the quad shows of the picture.
        const float uLow = std::min(quad.u0, quad.u1), uHigh = std::max(quad.u0, quad.u1);
        const float vLow = std::min(quad.v0, quad.v1), vHigh = std::max(quad.v0, quad.v1);
        std::erase_if(rects, [&](TextureCoverage::Rect& r) {
            r.u0 = std::max(r.u0, uLow);
            r.u1 = std::min(r.u1, uHigh);
            r.v0 = std::max(r.v0, vLow);
            r.v1 = std::min(r.v1, vHigh);
            return r.u0 >= r.u1 || r.v0 >= r.v1;
        });
        auto xOf = [&](float u) {
            return quad.x0 + (u - quad.u0) / (quad.u1 - quad.u0) * (quad.x1 - quad.x0);
        };
        auto yOf = [&](float v) {
            return quad.y0 + (v - quad.v0) / (quad.v1 - quad.v0) * (quad.y1 - quad.y0);
        };
        const auto count = static_cast<unsigned>(rects.size());
        mesh.triangles = 2 * count;
        if (count == 0) {
            return;
        }
        mesh.vertices.reset(renderSystem.CreateVertexBuffer(0, coloured, 4 * count));
        mesh.indices.reset(renderSystem.CreateIndexBuffer(0, 6 * count));
        mesh.vertices->Lock(0, 4 * count);
        mesh.indices->Lock(0, 6 * count);
        for (unsigned i = 0; i < count; ++i) {
            const TextureCoverage::Rect& r = rects[i];
            const float corners[4][2] = {{r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v0}, {r.u0, r.v1}};
            for (unsigned k = 0; k < 4; ++k) {
                const float u = corners[k][0], v = corners[k][1];
                mesh.vertices->SetPosition(4 * i + k, {xOf(u), yOf(v), quad.z});
                mesh.vertices->SetNormal(4 * i + k, {0, 0, 1});
                mesh.vertices->SetTexCoord(4 * i + k, u, v);
            }
            const unsigned order[6] = {0, 1, 2, 2, 1, 3};
            for (unsigned k = 0; k < 6; ++k) {
                mesh.indices->SetIndex(6 * i + k, 4 * i + order[k]);
            }
        }
        mesh.vertices->Unlock();
        mesh.indices->Unlock();
    };
    make(cover, TextureCoverage::kAnyOpaque, 0);
    make(edge, TextureCoverage::kAnyVisible, TextureCoverage::kAllOpaque);
    make(visible, TextureCoverage::kAnyVisible, 0);
    colour = 0xFFFFFFFFu;
}

void LayerTrim::SetColour(std::uint32_t argb) {
    faded = (argb >> 24) != 0xFF;
    if (!coloured || argb == colour) {
        return;
    }
    colour = argb;
    for (Mesh* mesh : {&cover, &edge, &visible}) {
        if (!mesh->vertices) {
            continue;
        }
        mesh->vertices->Lock(0, mesh->vertices->GetVertexCount());
        for (unsigned i = 0; i < mesh->vertices->GetVertexCount(); ++i) {
            mesh->vertices->SetColorArgb(i, argb);
        }
        mesh->vertices->Unlock();
    }
}

}  // namespace VarnelEngine
