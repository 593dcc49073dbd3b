#pragma once

namespace Dewdrop {

// A bar of the in-game frame: the shown fraction moves toward its target at a fixed speed.
class GUIGameLogicProgress {
public:
    explicit GUIGameLogicProgress(float speed = 0.1f) : speed(speed) {}
    virtual ~GUIGameLogicProgress() = default;

    // Shows the value at once.
    void Set(float value);
    void SetTarget(float value);
    void SetSpeed(float value) { speed = value; }
    // Returns how far the shown fraction moved in this frame.
    float Update(float dt);

    float GetValue() const { return value; }
    float GetTarget() const { return target; }
    float GetSpeed() const { return speed; }
    // The part of the bar model that is cut away.
    float GetCut() const { return 1.0f - value; }

private:
    float value = 0.0f;
    float target = 0.0f;
    float speed;
};

}  // namespace Dewdrop
