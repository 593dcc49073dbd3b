/*
 * Runs a model's frame. Prepare advances the animation, updates the box along one of four paths,
 * culls against the camera's frustum, stores the view depth and rewrites animated vertices. Draw
 * and DrawMesh then set states through ApplyDrawStates and draw once per cull pass. Prepare sets
 * drawCount, which IsDrawable reads, so it must run before drawing in each frame. The writtenPose
 * and placedBox caches skip the vertex writes and box work when nothing they depend on changed.
 */
#include "engine/render/Model.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LayerTrim.h"
#include "engine/render/LightManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderUser.h"

namespace VarnelEngine {

using namespace ModelFlags;

Model::Model(const ModelServices& services, std::string name)
    : name(std::move(name)), services(services) {}

Model::~Model() {
    // Shader users are handed back only when a shader manager exists.
    if (services.shaderManager) {
        if (shaderUser) {
            services.shaderManager->Remove(shaderUser);
        }
        if (secondShaderUser) {
            services.shaderManager->Remove(secondShaderUser);
        }
    }
}

void Model::SetFlags(std::uint32_t f) {
    // Only the bits in f decide which partner is cleared, and the first bit listed wins. With
    // kCullCW set, SetFlags(kTwoPasses) clears kCullCW and kCullCCW, and SetFlags(kNearFirst |
    // kFarFirst) leaves only kNearFirst.
    flags |= f;
    if (f & kNearFirst) {
        flags &= ~kFarFirst;
    } else if (f & kFarFirst) {
        flags &= ~kNearFirst;
    }
    if (f & kCullCW) {
        flags &= ~(kTwoPasses | kCullCCW);
    } else if (f & kCullCCW) {
        flags &= ~(kCullCW | kTwoPasses);
    } else if (f & kTwoPasses) {
        flags &= ~(kCullCW | kCullCCW);
    }
}

unsigned Model::PrimitivesFor(bool strip, unsigned indexCount) {
    if (strip) {
        // The test keeps the subtraction from wrapping below zero. A strip of 5 indices gives 3
        // triangles and one of 2 indices gives 0, while a list of 5 gives 1 and ignores the last
        // 2.
        return indexCount >= 3 ? indexCount - 2 : 0;
    }
    return indexCount / 3;
}

void Model::SetIndexCount(unsigned count) {
    if (!indexBuffer) {
        return;
    }
    indexBuffer->SetCount(count);
    // The count is read back from the buffer after SetCount, so primitiveCount follows what the
    // buffer keeps.
    primitiveCount = PrimitivesFor(strip, indexBuffer->GetCount());
}

Matrix4 Model::GetDrawWorld() const {
    if (camera && camera->relative) {
        // With column vectors the rightmost factor applies first: preTransform, then world, then
        // postTransform.
        return camera->postTransform * world * camera->preTransform;
    }
    return world;
}

void Model::RebuildBoxFromVertices() {
    if (indexBuffer && vertexBuffer && indexBuffer->GetCount() > 0) {
        const unsigned vertexCount = vertexBuffer->GetVertexCount();
        BoundingBox rebuilt;
        rebuilt.BeginPoints();
        bool any = false;
        for (unsigned i = 0; i < indexBuffer->GetCount(); ++i) {
            const unsigned index = indexBuffer->GetIndex(i);
            // Indices past the vertex count are skipped. If none is valid, the previous local
            // bounds stay, and the transform below is refreshed either way.
            if (index < vertexCount) {
                rebuilt.AddPoint(vertexBuffer->GetPosition(index));
                any = true;
            }
        }
        if (any) {
            box.localMin = rebuilt.localMin;
            box.localMax = rebuilt.localMax;
        }
    }
    box.transform = world;
    box.Update(true);
}

void Model::ReplaceShaderDescriptor(const ShaderDescriptor& descriptor) {
    // While keepDescriptor is set, no shader user is registered and the current one stays in use.
    if (keepDescriptor) {
        privateDescriptor = std::make_unique<ShaderDescriptor>(descriptor);
        return;
    }
    if (!services.shaderManager) {
        return;
    }
    // The old user is removed only after a replacement is registered. A null replacement leaves
    // shaderUser null, which makes IsDrawable false.
    ShaderUser* replacement = services.shaderManager->Register(descriptor);
    if (shaderUser) {
        services.shaderManager->Remove(shaderUser);
    }
    shaderUser = replacement;
}

void Model::PoseBones(unsigned current, unsigned next, float blend) {
    const unsigned boneCount = skeleton->GetBoneCount();
    // Keys run frame by frame and bone by bone, 10 floats each. With 3 frames and 20 bones, 600
    // floats are needed, and a shorter array leaves the bones unposed.
    const std::size_t needed = std::size_t(GetFrameCount()) * boneCount * ModelFile::kBoneKeyFloats;
    if (!boneKeys || boneKeys->size() < needed) {
        return;
    }
    for (unsigned b = 0; b < boneCount; ++b) {
        // Each key holds the position in 0–2, a quaternion in 3–6 and the scale in 7–9. The
        // position and scale are lerped and the rotation is slerped.
        const float* k0 = &(*boneKeys)[(std::size_t(current) * boneCount + b) * 10];
        const float* k1 = &(*boneKeys)[(std::size_t(next) * boneCount + b) * 10];
        Bone& bone = (*skeleton)[b];
        bone.position = Vector3::Lerp({k0[0], k0[1], k0[2]}, {k1[0], k1[1], k1[2]}, blend);
        bone.rotation =
            Quaternion::Slerp({k0[3], k0[4], k0[5], k0[6]}, {k1[3], k1[4], k1[5], k1[6]}, blend);
        bone.scale = Vector3::Lerp({k0[7], k0[8], k0[9]}, {k1[7], k1[8], k1[9]}, blend);
    }
}

void Model::AnimateFrames(unsigned current, unsigned next, float blend) {
    const unsigned vertexCount = vertexBuffer->GetVertexCount();
    // There is one FrameVertex per vertex per frame; too few leave the buffer untouched.
    if (!frameVertices || frameVertices->size() < std::size_t(GetFrameCount()) * vertexCount) {
        return;
    }
    // A resting animation leaves the vertices as they are: nothing to write, and nothing
    // for a batch or the driver to copy again.
    WrittenPose pose{frameVertices.get(),
                     current,
                     next,
                     blend,
                     vertexBuffer->Written().GetSerial(),
                     vertexBuffer->Written().GetRevision()};
    // Any other write to the buffer moves its revision, so a stale pose stops matching and is
    // written again.
    if (pose == writtenPose) {
        return;
    }
    const FrameVertex* a = &(*frameVertices)[std::size_t(current) * vertexCount];
    const FrameVertex* b = &(*frameVertices)[std::size_t(next) * vertexCount];
    vertexBuffer->Lock(0, vertexCount);
    for (unsigned i = 0; i < vertexCount; ++i) {
        vertexBuffer->SetPosition(i, Vector3::Lerp(a[i].position, b[i].position, blend));
        vertexBuffer->SetNormal(i, Vector3::Lerp(a[i].normal, b[i].normal, blend));
        vertexBuffer->SetTexCoord(i, (1 - blend) * a[i].u + blend * b[i].u,
                                  (1 - blend) * a[i].v + blend * b[i].v);
    }
    vertexBuffer->Unlock();
    // The revision is read after Unlock, so next frame's comparison matches only if nothing else
    // wrote in between.
    pose.revision = vertexBuffer->Written().GetRevision();
    writtenPose = pose;
}

void Model::AnimateSkin() {
    const unsigned vertexCount = vertexBuffer->GetVertexCount();
    if (!skinVertices || skinVertices->size() < vertexCount) {
        return;
    }
    const unsigned boneCount = skeleton->GetBoneCount();
    vertexBuffer->Lock(0, vertexCount);
    for (unsigned i = 0; i < vertexCount; ++i) {
        const SkinVertex& skin = (*skinVertices)[i];
        Vector3 position, normal;
        // At most four influences count. Bones out of range are skipped, and the weights are
        // summed as given, without rescaling.
        for (unsigned k = 0; k < skin.influenceCount && k < 4; ++k) {
            const SkinInfluence& influence = skin.influences[k];
            if (influence.bone >= boneCount) {
                continue;
            }
            const Bone& bone = (*skeleton)[influence.bone];
            position += bone.matrix.TransformPoint(influence.position) * influence.weight;
            normal += bone.normalMatrix.TransformVector(influence.normal) * influence.weight;
        }
        vertexBuffer->SetPosition(i, position);
        vertexBuffer->SetNormal(i, normal);
    }
    vertexBuffer->Unlock();
}

void Model::Prepare(bool cull) {
    unsigned current = 0, next = 0;
    float blend = 0;
    // Without an animation the frame count is 1, so last and both frames stay 0.
    const unsigned last = GetFrameCount() - 1;
    if ((flags & kAnimated) && animation) {
        animation->Update();
        // Ranges set by callers may reach beyond the model's frames.
        current = std::min(animation->GetCurrentFrame(), last);
        // With 10 frames, a reported frame 12 becomes 9.
        next = std::min(animation->GetNextFrame(), last);
        blend = animation->GetBlend();
    }

    // The paths are tried in order. A static model with kRebuildBox rebuilds from its vertices
    // each frame, a skeleton takes the box from its bones, and vertex frames interpolate stored
    // boxes. Anything else keeps its box and only re-places it.
    if ((flags & kRebuildBox) && (flags & kStatic)) {
        RebuildBoxFromVertices();
    } else if ((flags & kSkeletal) && skeleton) {
        PoseBones(current, next, blend);
        skeleton->ComputeMatrices();
        BoundingBox bones;
        bones.BeginPoints();
        bool any = false;
        for (const Bone& bone : skeleton->GetBones()) {
            // Only bones whose flag is 0 add their world box corners; with none, the old local
            // bounds stay.
            if (bone.flag == 0) {
                bones.AddPoint(bone.box.worldMin);
                bones.AddPoint(bone.box.worldMax);
                any = true;
            }
        }
        if (any) {
            box.localMin = bones.localMin;
            box.localMax = bones.localMax;
        }
        box.transform = world;
        box.Update(true);
    } else if ((flags & kFrameAnimation) && current < frameBoxes.size() &&
               next < frameBoxes.size()) {
        // This branch runs only when both frames have a stored box; otherwise the still path below
        // handles the model.
        PlacedBox pose;
        pose.frames = frameBoxes.data();
        pose.current = current;
        pose.next = next;
        pose.blend = blend;
        // The box is worked out again when the pose changed, or when the box or world changed
        // after it was placed.
        if (!(pose == placedBox) || !BoxStillPlaced()) {
            box = BoundingBox::Interpolate(frameBoxes[current], frameBoxes[next], blend);
            PlaceBox(pose);
        }
    } else {
        // A default pose matches every frame for a model without frames, so its box is re-placed
        // only when the box or world changed.
        const PlacedBox still;
        if (!(still == placedBox) || !BoxStillPlaced()) {
            PlaceBox(still);
        }
    }

    // The count is reset every frame, and culling may set it to 0.
    drawCount = primitiveCount;
    if (cull && camera && camera->frustum) {
        BoundingBox tested = box;
        if (camera->relative) {
            // A relative camera draws through GetDrawWorld, so the sphere is tested there while
            // box keeps the plain world.
            tested.transform = GetDrawWorld();
            tested.Update(true);
        }
        if (camera->frustum->IsSphereOutside(tested.center, tested.radius)) {
            drawCount = 0;
        }
    }
    if (drawCount == 0) {
        return;
    }
    if (!(flags & kNoViewDepth) && camera) {
        // The depth is the camera's offset from the box centre, projected on the camera's back
        // vector.
        viewDepth = (camera->position - box.center).Dot(camera->back);
    }
    // Culled models returned above, so their vertices keep the last pose written until they are
    // seen again.
    if (animateVertices && vertexBuffer) {
        if (flags & kFrameAnimation) {
            AnimateFrames(current, next, blend);
        } else if ((flags & kSkeletal) && skeleton) {
            AnimateSkin();
        }
    }
}

void Model::PlaceBox(const PlacedBox& pose) {
    box.transform = world;
    box.Update(true);
    // The pose and the box it produced are stored together, so BoxStillPlaced can tell whether
    // anything touched the box since.
    placedBox = pose;
    placedBox.localMin = box.localMin;
    placedBox.localMax = box.localMax;
    placedBox.transform = box.transform;
    placedBox.known = true;
}

bool Model::BoxStillPlaced() const {
    // Exactly as it was left, and where the model is now: nothing moved it or wrote it.
    auto same = [](const void* a, const void* b, std::size_t bytes) {
        return std::memcmp(a, b, bytes) == 0;
    };
    return placedBox.known && same(&box.localMin, &placedBox.localMin, sizeof(Vector3)) &&
           same(&box.localMax, &placedBox.localMax, sizeof(Vector3)) &&
           same(box.transform.Data(), placedBox.transform.Data(), 16 * sizeof(float)) &&
           same(world.Data(), placedBox.transform.Data(), 16 * sizeof(float));
}

bool Model::IsDrawable() const {
    // A shader needing more texture stages than the device offers is not drawn.
    return IsActive() && drawCount != 0 && shaderUser && indexBuffer && vertexBuffer &&
           shaderUser->stageCount <= services.renderSystem->GetStageCount();
}

unsigned Model::ApplyDrawStates(const Matrix4& drawWorld, unsigned cullPasses[2]) const {
    RenderSystem* renderSystem = services.renderSystem;
    if (camera && services.cameraManager) {
        services.cameraManager->Apply(camera, (flags & kDepthBiased) != 0);
    }
    const bool lit = (flags & kLighting) != 0;
    // Lighting goes through the light manager when lit and present; otherwise the render system is
    // set directly, including to switch lighting off.
    if (lit && services.lightManager) {
        services.lightManager->Enable(true);
    } else {
        renderSystem->SetLighting(lit);
    }
    // Normals are renormalised whenever lighting is on, so a scaled world matrix still leaves them
    // unit length.
    renderSystem->SetNormalizeNormals(lit);
    renderSystem->SetWorldMatrix(drawWorld);
    renderSystem->SetZ((flags & kDepthTest) != 0);
    renderSystem->SetZWrite(!(flags & kNoDepthWrite));

    // Two passes come first: the first culls counter-clockwise faces and the second clockwise
    // ones, so clockwise-wound faces are drawn before the rest.
    if (flags & kTwoPasses) {
        cullPasses[0] = kCullCounterClockwise;
        cullPasses[1] = kCullClockwise;
        return 2;
    }
    if (flags & kCullCW) {
        cullPasses[0] = kCullClockwise;
    } else if (flags & kCullCCW) {
        cullPasses[0] = kCullCounterClockwise;
    } else {
        cullPasses[0] = kCullNone;
    }
    return 1;
}

void Model::Draw() {
    if (!IsDrawable()) {
        return;
    }
    DrawMesh(*vertexBuffer, *indexBuffer, primitiveCount, strip);
}

void Model::DrawMesh(VertexBuffer& vertices, IndexBuffer& indices, unsigned triangles,
                     bool asStrip) {
    // The model's own buffers and states are checked even when it draws another mesh.
    if (!IsDrawable() || triangles == 0) {
        return;
    }
    unsigned passes[2];
    // States are set once; only the cull mode and shader are applied again for each pass.
    const unsigned passCount = ApplyDrawStates(GetDrawWorld(), passes);
    RenderSystem* renderSystem = services.renderSystem;
    for (unsigned p = 0; p < passCount; ++p) {
        renderSystem->SetCullMode(passes[p]);
        shaderUser->Apply();
        renderSystem->DrawIndexedPrimitive(asStrip, indices, vertices, triangles);
    }
}

}  // namespace VarnelEngine
