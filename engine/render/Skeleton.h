#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace VarnelEngine {

// One bone in model space (bones have no parent): the animated transform from the bone keys,
// the base transform set by users, and the matrices derived from both.
struct Bone {
    std::uint8_t flag = 0;  // 0: the bone's box counts for the model's box
    std::string name;
    BoundingBox box;  // local box; its transform is the bone matrix
    std::uint16_t value1 = 0, value2 = 0;
    Quaternion rotation;
    Quaternion baseRotation;
    Vector3 position;
    Vector3 basePosition;
    Vector3 scale{1, 1, 1};
    Matrix4 normalMatrix;  // rotation only, for influence normals
    Matrix4 matrix;        // full transform, for influence positions
};

class Skeleton {
public:
    explicit Skeleton(std::uint16_t boneCount);
    Skeleton(const Skeleton&) = default;
    Skeleton& operator=(const Skeleton&) = default;
    virtual ~Skeleton() = default;

    // For every bone: rotation baseRotation × rotation, matrix Translation(base + position) ×
    // rotation × Scale(scale), and the bone's box moved by that matrix.
    void ComputeMatrices();

    std::uint16_t GetBoneCount() const { return static_cast<std::uint16_t>(bones.size()); }
    Bone& operator[](unsigned i) { return bones[i]; }
    const Bone& operator[](unsigned i) const { return bones[i]; }
    std::vector<Bone>& GetBones() { return bones; }
    const std::vector<Bone>& GetBones() const { return bones; }

private:
    std::vector<Bone> bones;
};

}  // namespace VarnelEngine
