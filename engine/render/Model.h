#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/Matrix4.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/ModelFile.h"
#include "engine/render/Skeleton.h"
#include "engine/render/VertexBuffer.h"

namespace VarnelEngine {

class Camera;
class CameraManager;
class FileManager;
class LayerTrim;
class LightManager;
class MessageManager;
class RenderSystem;
class ShaderDescriptor;
class ShaderManager;
class ShaderUser;
class TimerManager;

// The services a model draws with, handed in by the model manager.
struct ModelServices {
    MessageManager* log = nullptr;
    FileManager* fileManager = nullptr;
    TimerManager* timers = nullptr;
    RenderSystem* renderSystem = nullptr;
    CameraManager* cameraManager = nullptr;
    LightManager* lightManager = nullptr;
    ShaderManager* shaderManager = nullptr;
};

// An indexed mesh with its material, optional animation (vertex frames or a skeleton), box,
// world matrix, camera and drawing flags. Built by ModelManager.
class Model {
public:
    // An empty model: no buffers, no shader user, one frame. The manager fills it.
    Model(const ModelServices& services, std::string name);
    // Removes the shader users from the shader manager; releases everything else.
    virtual ~Model();

    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // ORs bits in, keeping the sort pair (0x200 / 0x400) and the cull trio (0x2000 / 0x4000 /
    // 0x400000) exclusive.
    void SetFlags(std::uint32_t f);
    void ClearFlags(std::uint32_t f) { flags &= ~f; }
    std::uint32_t GetFlags() const { return flags; }
    bool IsActive() const { return (flags & ModelFlags::kActive) != 0; }
    void SetActive(bool on) {
        if (on) {
            flags |= ModelFlags::kActive;
        } else {
            flags &= ~ModelFlags::kActive;
        }
    }

    // The box from the positions of all indexed vertices, moved by world.
    void RebuildBoxFromVertices();
    // A new shader user for descriptor replaces the old one; while keepDescriptor is set the
    // descriptor is only kept as a private copy.
    void ReplaceShaderDescriptor(const ShaderDescriptor& descriptor);

    // Uses the first count indices from now on (count ≤ capacity); the primitive count follows.
    void SetIndexCount(unsigned count);
    // index count − 2 for a strip (0 below 3 indices), index count / 3 for a list.
    static unsigned PrimitivesFor(bool strip, unsigned indexCount);

    // One frame's preparation: animation, box, culling against the camera, view depth and
    // vertex animation. Leaves drawCount 0 when the model is not to be drawn.
    void Prepare(bool cull);
    // Draws with the camera, lighting, world matrix, depth and cull states and the shader.
    void Draw();
    // Active, with something to draw, buffers and a shader the device has stages for.
    bool IsDrawable() const;
    // Sets the camera, lighting, world, depth states of Draw with drawWorld as the world
    // matrix; gives the cull mode of each pass and the number of passes (1 or 2).
    unsigned ApplyDrawStates(const Matrix4& drawWorld, unsigned cullPasses[2]) const;

    // The world matrix used for culling and drawing: relative cameras wrap it in their
    // pre- and post-transforms.
    Matrix4 GetDrawWorld() const;
    unsigned GetFrameCount() const { return animation ? animation->GetFrameCount() : 1; }
    const ModelServices& GetServices() const { return services; }

    std::string name;
    bool strip = true;
    std::unique_ptr<IndexBuffer> indexBuffer;
    std::unique_ptr<VertexBuffer> vertexBuffer;
    std::unique_ptr<AnimationControl> animation;
    ShaderUser* shaderUser = nullptr;
    ShaderUser* secondShaderUser = nullptr;  // optional, owned like shaderUser
    std::unique_ptr<ShaderDescriptor> privateDescriptor;
    bool keepDescriptor = false;
    // Frames, skin and bone keys never change once read: the models of one file and their
    // copies share them (null when the model has none).
    std::shared_ptr<const std::vector<FrameVertex>> frameVertices;  // frameCount × vertexCount
    std::shared_ptr<const std::vector<SkinVertex>> skinVertices;
    std::unique_ptr<Skeleton> skeleton;
    std::shared_ptr<const std::vector<float>> boneKeys;  // 10 per bone per frame
    Camera* camera = nullptr;
    Matrix4 world;
    Matrix4 secondMatrix;
    std::vector<BoundingBox> frameBoxes;
    BoundingBox box;
    unsigned primitiveCount = 0;
    unsigned drawCount = 0;
    float viewDepth = 0;
    float depthBias = 0;
    bool animateVertices = true;
    // Its triangles overlap one another in drawing order (text: outlines under glyphs), so
    // as a GUI layer it cannot be split into opaque texels first and the rest after.
    bool overlapsItself = false;
    // Drawn as a layer, a quad can be trimmed to the cells of its picture that show.
    std::unique_ptr<LayerTrim> trim;

    // Draws another mesh in the model's place, with its states and shader.
    void DrawMesh(VertexBuffer& vertices, IndexBuffer& indices, unsigned triangles, bool asStrip);

private:
    friend class ModelManager;

    void AnimateFrames(unsigned current, unsigned next, float blend);
    void AnimateSkin();

    // The frame pose AnimateFrames last wrote, and the buffer's revision right after.
    struct WrittenPose {
        const void* frames = nullptr;
        unsigned current = 0, next = 0;
        float blend = 0;
        std::uint64_t serial = 0, revision = 0;
        bool operator==(const WrittenPose&) const = default;
    };
    WrittenPose writtenPose;
    // What the box was last worked out from (the frame pose; none for a model without
    // frames) and what it was left as: a model that rests where it was keeps its box.
    struct PlacedBox {
        const void* frames = nullptr;
        unsigned current = 0, next = 0;
        float blend = 0;
        Vector3 localMin, localMax;
        Matrix4 transform;
        bool known = false;
        bool operator==(const PlacedBox& o) const {
            return frames == o.frames && current == o.current && next == o.next && blend == o.blend;
        }
    };
    PlacedBox placedBox;
    void PlaceBox(const PlacedBox& pose);
    bool BoxStillPlaced() const;
    void PoseBones(unsigned current, unsigned next, float blend);

    ModelServices services;
    std::uint32_t flags = 0;
};

}  // namespace VarnelEngine
