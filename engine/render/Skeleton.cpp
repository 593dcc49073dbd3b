/*
 * Derives each bone's rotation and full matrices from its base and animated parts in model space,
 * since bones have no parent, and moves the bone's box by the full matrix; call it after changing
 * any bone.
 */
#include "engine/render/Skeleton.h"

namespace VarnelEngine {

Skeleton::Skeleton(std::uint16_t boneCount) : bones(boneCount) {}

void Skeleton::ComputeMatrices() {
    for (Bone& bone : bones) {
        const Quaternion q = bone.baseRotation * bone.rotation;
        bone.normalMatrix = q.ToMatrix();
        bone.matrix = Matrix4::Translation(bone.basePosition + bone.position) * bone.normalMatrix *
                      Matrix4::Scaling(bone.scale);
        bone.box.transform = bone.matrix;
        bone.box.Update(true);
    }
}

}  // namespace VarnelEngine
