#pragma once

#include "engine/math/Vector3.h"

namespace Dewdrop {

class Bonus;

// A butterfly. Its motion is kept apart from drawing: the clip clock below advances exactly
// like the model's animation control would, so the rules can wait for "settled" headless.
class Item {
public:
    using Point = VarnelEngine::Vector3;

    enum Motion : int {
        Idle = 0,
        FlyingIn = 1,
        FlyingAway = 2,
        Hop = 3,
        Lift = 4,
        Turn = 5,
        Cross = 6
    };

    // hoverHeight: how far above its resting point the butterfly flies (1.1 x model half height).
    Item(int color, float hoverHeight);
    virtual ~Item() = default;

    int GetColor() const { return color; }
    bool IsBusy() const { return busy; }
    void SetBusy(bool value) { busy = value; }
    bool IsWebbed() const { return webbed; }
    void SetWebbed(bool value) { webbed = value; }
    Bonus* GetBonus() const { return bonus; }
    void SetBonus(Bonus* value) { bonus = value; }
    bool IsActive() const { return active; }
    bool IsAlive() const { return alive; }
    bool IsVisible() const { return visible; }
    bool WantsShadow() const { return wantsShadow; }
    Motion GetMotion() const { return motion; }
    int GetClip() const { return clip; }
    bool IsClipPlaying() const { return playing; }
    // Frames into the current clip; the drawn model derives its frames from it.
    float GetClipClock() const { return clock; }
    bool IsClipLooping() const { return looping; }
    // Settled: the idle clip is current, playing or finished.
    bool IsSettled() const { return clip == 3; }
    const Point& GetPosition() const { return position; }
    const Point& GetRestingPoint() const { return resting; }
    float GetHeading() const { return heading; }
    float GetAlpha() const { return alpha; }

    // The motions started by the rules.
    void Appear(const Point& restingPoint);
    void FlyAway();
    void StartHop();
    void StartExchange(const Point& newRestingPoint);

    void Update(float dt);
    // Back to the pool: not busy, not webbed, no bonus, idle, hidden.
    void Reset();

private:
    void PlayClip(int index, bool loop, float fps, bool randomStart);
    void AdvanceClip(float dt);
    void StartTurn();
    Point Raised(float extra) const;
    // Moves toward goal at speed; true when the goal was reached (position snaps to it).
    bool MoveToward(const Point& goal, float speed, float dt);
    void TurnToward(float rate, float dt);

    int color;
    float hoverHeight;
    bool busy = false;
    bool webbed = false;
    Bonus* bonus = nullptr;
    bool active = false;
    bool alive = true;
    bool visible = false;
    bool wantsShadow = false;
    Motion motion = Idle;
    float heading = 0.0f;
    float targetHeading = 0.0f;
    Point resting;
    Point position;
    Point exchangeTarget;
    Point awayTarget;
    bool turnAfterLanding = false;
    float timer = 0.0f;
    float idleTimer = 0.0f;
    float alpha = 1.0f;

    // Clip clock: frames of the current clip, as the animation control counts them.
    int clip = -1;
    float clock = 0.0f;
    float speed = 0.0f;
    bool playing = false;
    bool looping = false;
};

}  // namespace Dewdrop
