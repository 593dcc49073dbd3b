#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Color.h"

namespace VarnelEngine {

class Camera;
class Model;
class ModelManager;
class ShaderDescriptor;

// One camera-facing square of a group.
struct Sprite {
    bool free = true;
    float depth = 0;  // distance in front of the camera, for sorting
    Vector3 position;
    float size = 0;      // half the side
    float rotation = 0;  // radians about the viewing axis; |rotation| ≤ 0.0001 means none
    Color colour{1, 1, 1, 1};
};

// Many sprites drawn as one model of four vertices and six indices per sprite, rewritten each
// frame to face the camera. The model's activity flag decides whether the group is drawn and
// updated.
class SpriteGroup {
public:
    static constexpr unsigned kModelFlags = 0x2C84A9;

    // Made by SpriteGroupManager. descriptor null: the default descriptor.
    SpriteGroup(ModelManager* modelManager, Camera* camera, unsigned count,
                const ShaderDescriptor* descriptor);
    // A copy with its own copy of the source's model.
    SpriteGroup(const SpriteGroup& source);
    SpriteGroup& operator=(const SpriteGroup&) = delete;
    // Takes the model off the model manager and destroys it.
    virtual ~SpriteGroup();

    // Takes the free index on top of the stack; 0 (adding nothing) when the group is full.
    unsigned AddSprite(const Vector3& position, float size, const Color& colour);
    void ReleaseSprite(unsigned index);

    // Rewrites the vertices of the sprites in use (farthest first when sortByDepth) and the
    // model's index count. Nothing while the model is inactive.
    void Update();

    unsigned GetCount() const { return static_cast<unsigned>(sprites.size()); }
    Sprite& GetSprite(unsigned i) { return sprites[i]; }
    const Sprite& GetSprite(unsigned i) const { return sprites[i]; }
    unsigned GetFreeCount() const { return static_cast<unsigned>(freeStack.size()); }
    Model* GetModel() const { return model; }
    Camera* GetCamera() const { return camera; }
    // The sprites written last update, in drawing order.
    const std::vector<unsigned>& GetDrawList() const { return drawList; }

    bool sortByDepth = true;
    Vector3 centre;  // mean position of the sprites drawn last update

private:
    ModelManager* modelManager;
    Camera* camera;
    std::vector<Sprite> sprites;
    std::vector<unsigned> freeStack;  // top at the back
    std::vector<unsigned> drawList;
    Model* model = nullptr;
};

}  // namespace VarnelEngine
