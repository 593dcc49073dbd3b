#pragma once

#include "engine/math/Vector3.h"

namespace VarnelEngine {
class Model;
}

namespace Dewdrop {

class Item;

// The shadow of one butterfly on the plane above the board: it copies the owner's clip so that
// it flaps with it and fades with the owner's height above the plane.
class Shadow {
public:
    Shadow() = default;
    virtual ~Shadow() = default;

    static constexpr float kFadeDistance = 50.0f;
    // 1 within one unit of the plane, 0 from 51 units on.
    static float AlphaAt(float ownerZ, float planeHeight);

    void SetOwner(const Item* value) { owner = value; }
    // The drawn copy of the shadow model (owned by the model manager), or none.
    void SetModel(VarnelEngine::Model* value) { model = value; }
    VarnelEngine::Model* GetModel() const { return model; }
    const Item* GetOwner() const { return owner; }
    // Follows the owner: clip, colour (on a change of owner), placement and alpha.
    void Update(float planeHeight);

    const VarnelEngine::Vector3& GetPosition() const { return position; }
    float GetTurn() const { return turn; }
    float GetAlpha() const { return alpha; }
    bool IsVisible() const { return visible; }
    int GetColor() const { return color; }
    int GetClip() const { return clip; }
    bool IsClipPlaying() const { return playing; }

private:
    void ApplyToModel(bool ownerChanged);

    VarnelEngine::Model* model = nullptr;
    const Item* owner = nullptr;
    const Item* lastOwner = nullptr;
    VarnelEngine::Vector3 position;
    float turn = 0.0f;
    float alpha = 0.0f;
    bool visible = false;
    int color = -1;
    int clip = -1;
    bool playing = false;
};

}  // namespace Dewdrop
