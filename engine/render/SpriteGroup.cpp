/*
 * Draws many camera-facing quads through one model of the model manager. The constructor writes
 * indices and texture coordinates once for every slot; AddSprite and ReleaseSprite hand slots out
 * and back through a free stack. Update writes positions and colours only for used slots,
 * optionally ordered far to near, packs them into the first quads and sets the index count so just
 * those are drawn. The model starts inactive, and Update does nothing until it is activated.
 */
#include "engine/render/SpriteGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/ModelManager.h"

namespace VarnelEngine {

SpriteGroup::SpriteGroup(ModelManager* modelManager, Camera* camera, unsigned count,
                         const ShaderDescriptor* descriptor)
    : modelManager(modelManager), camera(camera), sprites(count) {
    freeStack.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        freeStack.push_back(i);  // count - 1 ends on top: the first sprite takes the highest
    }
    drawList.reserve(count);
    // Each sprite owns 4 vertices and 6 indices.
    model = modelManager->CreateEmpty(kModelFlags, 4 * count, 6 * count, descriptor, camera);
    model->SetActive(false);
    IndexBuffer& indices = *model->indexBuffer;
    VertexBuffer& vertices = *model->vertexBuffer;
    indices.Lock(0, 6 * count);
    vertices.Lock(0, 4 * count);
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // Two triangles per quad: sprite 2 uses vertices 8 to 11 through indices 12 to 17.
    const unsigned quad[6] = {0, 1, 2, 2, 1, 3};
    for (unsigned i = 0; i < count; ++i) {
        for (unsigned k = 0; k < 6; ++k) {
            indices.SetIndex(6 * i + k, 4 * i + quad[k]);
        }
        for (unsigned k = 0; k < 4; ++k) {
            vertices.SetTexCoord(4 * i + k, uv[k][0], uv[k][1]);
        }
    }
    vertices.Unlock();
    indices.Unlock();
    // Update overwrites the colours of the quads it draws.
    vertices.SetAllColors(Color(1, 1, 1, 1));
    // Nothing is drawn before the first update.
    model->SetIndexCount(0);
}

SpriteGroup::SpriteGroup(const SpriteGroup& source)
    : sortByDepth(source.sortByDepth),
      centre(source.centre),
      modelManager(source.modelManager),
      camera(source.camera),
      sprites(source.sprites),
      freeStack(source.freeStack) {
    drawList.reserve(sprites.size());
    // The copy gets its own model; its draw list stays empty until its first Update.
    model = modelManager->Copy(*source.model, camera, 0);
}

SpriteGroup::~SpriteGroup() {
    modelManager->Remove(model);
}

unsigned SpriteGroup::AddSprite(const Vector3& position, float size, const Color& colour) {
    if (freeStack.empty()) {
        // With no free slot the call returns 0.
        return 0;
    }
    const unsigned index = freeStack.back();
    freeStack.pop_back();
    Sprite& sprite = sprites[index];
    sprite.free = false;
    sprite.position = position;
    sprite.size = size;
    sprite.colour = colour;
    // Resets rotation so a reused slot does not keep an earlier sprite's turn.
    sprite.rotation = 0;
    return index;
}

void SpriteGroup::ReleaseSprite(unsigned index) {
    if (index >= sprites.size() || sprites[index].free) {
        return;  // releasing twice would hand the index out twice
    }
    sprites[index].free = true;
    freeStack.push_back(index);
}

namespace {

// Turns v about the unit axis by angle radians.
Vector3 Rotate(const Vector3& v, const Vector3& axis, float angle) {
    // The axis-angle (Rodrigues) rotation matrix applied to v; the axis must be of unit length.
    const float c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    return {(c + k * x * x) * v.x + (k * x * y - s * z) * v.y + (k * x * z + s * y) * v.z,
            (k * x * y + s * z) * v.x + (c + k * y * y) * v.y + (k * y * z - s * x) * v.z,
            (k * x * z - s * y) * v.x + (k * y * z + s * x) * v.y + (c + k * z * z) * v.z};
}

}  // namespace

void SpriteGroup::Update() {
    if (!model->IsActive() || !camera) {
        return;
    }
    const Vector3 eye = camera->position;
    const Vector3 right = camera->right, up = camera->up, back = camera->back;

    drawList.clear();
    for (unsigned i = 0; i < sprites.size(); ++i) {
        Sprite& sprite = sprites[i];
        if (sprite.free) {
            continue;
        }
        if (sortByDepth) {
            // The eye-to-sprite offset measured along the camera's back vector.
            sprite.depth = (eye - sprite.position).Dot(back);
        }
        drawList.push_back(i);
    }
    if (sortByDepth) {
        // Larger depth first; stable_sort keeps slot order among sprites of equal depth.
        std::stable_sort(drawList.begin(), drawList.end(), [this](unsigned a, unsigned b) {
            return sprites[a].depth > sprites[b].depth;
        });
    }

    const auto drawn = static_cast<unsigned>(drawList.size());
    VertexBuffer& vertices = *model->vertexBuffer;
    // Only the vertices of drawn quads are locked and written.
    vertices.Lock(0, 4 * drawn);
    Vector3 sum;
    for (unsigned k = 0; k < drawn; ++k) {
        const Sprite& sprite = sprites[drawList[k]];
        const float s = sprite.size;
        const Vector3& p = sprite.position;
        // Corners match the texture coordinates (0,0), (0,1), (1,0), (1,1); size is half the side,
        // so size 1 gives a quad 2 units wide.
        Vector3 offsets[4] = {(right + up) * -s, (up - right) * s, (right - up) * s,
                              (right + up) * s};
        // Near-zero angles skip the rotation.
        const bool rotated = std::fabs(sprite.rotation) > 0.0001f;
        const std::uint32_t argb = vertices.ArgbFromColor(sprite.colour);
        for (unsigned c = 0; c < 4; ++c) {
            const Vector3 offset = rotated ? Rotate(offsets[c], back, sprite.rotation) : offsets[c];
            vertices.SetPosition(4 * k + c, p + offset);
            vertices.SetColorArgb(4 * k + c, argb);
        }
        sum += p;
    }
    vertices.Unlock();
    // With nothing drawn, centre keeps its previous value.
    if (drawn > 0) {
        centre = sum / static_cast<float>(drawn);
    }
    // Draw order k maps to vertices 4k onward, which the fixed indices already cover, so the count
    // alone limits drawing.
    model->SetIndexCount(6 * drawn);
}

}  // namespace VarnelEngine
