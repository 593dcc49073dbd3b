#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/contentlib/Vec3.h"

namespace ContentTools {

// Model flag bits the content uses (the loader and the code add the rest).
namespace ModelFlags {
constexpr uint32_t Static = 0x1;
constexpr uint32_t FrameAnimation = 0x2;
constexpr uint32_t Skinned = 0x4;
constexpr uint32_t TriangleList = 0x8;
constexpr uint32_t VertexColours = 0x20;
constexpr uint32_t Lighting = 0x40;
constexpr uint32_t DepthTest = 0x80;
constexpr uint32_t NearFirst = 0x200;
// Drops triangles wound clockwise on screen: the back faces of a closed, outward-wound mesh.
constexpr uint32_t CullBack = 0x2000;
constexpr uint32_t FarFirst = 0x400;
constexpr uint32_t Active = 0x40000;
constexpr uint32_t NoDepthWrite = 0x80000;
// Suggested words per family of models.
constexpr uint32_t GuiStatic = Static | TriangleList;
constexpr uint32_t GuiAnimated = FrameAnimation | TriangleList;
constexpr uint32_t WorldOpaque = Static | TriangleList | Lighting | DepthTest | NearFirst;
constexpr uint32_t WorldTransparent =
    FrameAnimation | TriangleList | DepthTest | FarFirst | NoDepthWrite;
}  // namespace ModelFlags

// One vertex in file order: texture u, v; normal; position. v = 0 is the picture's bottom.
struct Vertex {
    float u = 0, v = 0;
    Vec3 normal{0, 0, 1};
    Vec3 position;
};

struct SkinInfluence {
    uint16_t bone = 0;
    float weight = 1;
    Vec3 normal{0, 0, 1};
    Vec3 position;  // relative to the bone
};

struct SkinVertex {
    float u = 0, v = 0;
    std::vector<SkinInfluence> influences;  // at most 4
};

struct Bone {
    uint8_t flag = 0;  // 0: the bone's box counts for the model box
    std::string name;
    Box box;
    uint16_t value0 = 0, value1 = 0;
};

// Position xyz, rotation quaternion xyzw, scale xyz.
struct BoneKey {
    Vec3 position;
    float rotation[4] = {0, 0, 0, 1};
    Vec3 scale{1, 1, 1};
};

// Everything a "VEMLF" file holds. The flags choose the layout: Static uses frames[0],
// FrameAnimation every entry of frames, Skinned uses bones, keys and skinVertices.
struct ModelData {
    uint32_t flags = ModelFlags::GuiStatic;
    float framesPerSecond = 0;
    std::vector<uint32_t> indices;
    std::vector<std::vector<Vertex>> frames;
    // Skinned models: frameCount keys per bone, frame by frame (key (f, b) at f * bones + b).
    uint32_t skinFrameCount = 1;
    std::vector<Bone> bones;
    std::vector<BoneKey> keys;
    std::vector<SkinVertex> skinVertices;
    // Explicit boxes; when empty they are the exact bounds of each frame's positions.
    std::vector<Box> boxes;

    uint32_t FrameCount() const;
    uint32_t VertexCount() const;
};

// Writes "VEMLF" version 201 files. Throws std::invalid_argument on data the game
// would misread (indices out of range, frames of different sizes, the active flag...).
class ModelWriter {
public:
    static constexpr uint32_t version = 201;

    static std::vector<uint8_t> Write(const ModelData& model);
    // Exact bounds of the positions of one frame.
    static Box BoundsOf(const std::vector<Vertex>& vertices);
};

}  // namespace ContentTools
