#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/Vector3.h"
#include "engine/render/Skeleton.h"

namespace VarnelEngine {

class FileBinary;

// Model flag bits.
namespace ModelFlags {
constexpr std::uint32_t kStatic = 0x1;
constexpr std::uint32_t kFrameAnimation = 0x2;
constexpr std::uint32_t kSkeletal = 0x4;
constexpr std::uint32_t kTriangleList = 0x8;
constexpr std::uint32_t kVertexColors = 0x20;
constexpr std::uint32_t kLighting = 0x40;
constexpr std::uint32_t kDepthTest = 0x80;
constexpr std::uint32_t kNearFirst = 0x200;
constexpr std::uint32_t kFarFirst = 0x400;
constexpr std::uint32_t kNoViewDepth = 0x800;
constexpr std::uint32_t kDepthBiased = 0x1000;
constexpr std::uint32_t kCullCW = 0x2000;
constexpr std::uint32_t kTwoPasses = 0x4000;
constexpr std::uint32_t kRebuildBox = 0x8000;
constexpr std::uint32_t kActive = 0x40000;
constexpr std::uint32_t kNoDepthWrite = 0x80000;
constexpr std::uint32_t kIndexUsage = 0x100000;
constexpr std::uint32_t kVertexUsage = 0x200000;
constexpr std::uint32_t kCullCCW = 0x400000;
constexpr std::uint32_t kAnimated = kFrameAnimation | kSkeletal;
}  // namespace ModelFlags

// One vertex of a frame: position, normal, texture pair (32 bytes).
struct FrameVertex {
    Vector3 position;
    Vector3 normal;
    float u = 0, v = 0;
    bool operator==(const FrameVertex&) const = default;
};

struct SkinInfluence {
    std::uint16_t bone = 0;
    float weight = 0;
    Vector3 position;  // relative to the bone
    Vector3 normal;    // relative to the bone
    bool operator==(const SkinInfluence&) const = default;
};

struct SkinVertex {
    std::uint16_t influenceCount = 0;  // at most 4
    SkinInfluence influences[4];
    bool operator==(const SkinVertex&) const = default;
};

// Everything a "VEMLF" file holds, checked: counts fit the bytes left, indices below the
// vertex count, influences at most 4 on existing bones, at least one frame. The animation
// bits of flags follow the vertex layout actually read.
struct ModelFile {
    static constexpr std::uint32_t kVersion = 201;
    static constexpr std::uint32_t kBoneKeyFloats = 10;

    enum class Layout { kStatic, kFrames, kSkinned };

    std::uint32_t flags = 0;
    std::uint32_t frameCount = 1;
    float framesPerSecond = 0;
    Layout layout = Layout::kStatic;
    std::vector<Bone> bones;
    std::vector<float> boneKeys;  // (frame × boneCount + bone) × 10
    std::vector<std::uint32_t> indices;
    std::uint32_t vertexCount = 0;
    // kStatic: vertexCount entries; kFrames: frameCount × vertexCount; kSkinned: the texture
    // pairs only.
    std::vector<FrameVertex> vertices;
    std::vector<SkinVertex> skinVertices;
    std::vector<BoundingBox> boxes;  // one per frame for kFrames, else one

    // Reads an opened file; name is the content name for the error texts. Raises FileError.
    static ModelFile Read(FileBinary& file, const std::string& name);

    static std::string FormatErrorText(const std::string& name);
    static std::string VersionErrorText(const std::string& name);
};

}  // namespace VarnelEngine
