/*
 * Simulates one butterfly's flight, turns and clip timing without drawing it. Update first
 * advances the clip clock and then runs the current motion. Motions hand over to each other when a
 * one-shot clip stops playing: FlyingIn ends in Idle, and Hop rises and then lands. An exchange
 * runs Lift, then Cross, then Turn and back to Idle. FlyingAway ends by clearing alive so the pool
 * can take the butterfly back. Clip 3 is the idle clip, replayed after random pauses, and Reset
 * puts every flag back to the pooled state.
 */
#include "game/Item.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/kernel/Random.h"
#include "game/Bonus.h"

namespace Dewdrop {

using VarnelEngine::Random;
using VarnelEngine::Random01;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Frame ranges of the butterfly model's clips.
constexpr int kClipFirst[6] = {0, 10, 15, 25, 60, 70};
constexpr int kClipLast[6] = {10, 15, 25, 60, 70, 75};

// Scales the engine's Random() result by 1/32768; headings, turns and idle pauses below are
// multiplied by this fraction.
float RandomUnit() {
    return static_cast<float>(Random()) / 32768.0f;
}

}  // namespace

Item::Item(int color, float hoverHeight) : color(color), hoverHeight(hoverHeight) {}

void Item::PlayClip(int index, bool loop, float fps, bool randomStart) {
    clip = index;
    speed = fps;
    looping = loop;
    playing = true;
    // A random start scales Random01 by the clip's span (10 for clip 0), so butterflies that start
    // together are spread over the loop.
    clock =
        randomStart ? Random01() * static_cast<float>(kClipLast[index] - kClipFirst[index]) : 0.0f;
}

void Item::AdvanceClip(float dt) {
    // After Reset the clip is -1, so there is nothing to advance.
    if (clip < 0)
        return;
    // Both ends count: clip 3 runs from frame 25 to frame 60, which is 36 frames.
    float frames = static_cast<float>(kClipLast[clip] - kClipFirst[clip] + 1);
    if (playing)
        clock += dt * speed;
    // A one-shot clip stops on index frames minus 1 and clears playing; the motions in Update wait
    // for that cleared flag.
    if (!looping && clock + 1.0f >= frames) {
        clock = frames - 1.0f;
        playing = false;
        return;
    }
    // A looping clip wraps by frames minus 1: clip 0 has 11 frames, so a clock of 10.4 becomes
    // 0.4.
    if (frames > 1.0f) {
        while (std::floor(clock) >= frames - 1.0f)
            clock -= frames - 1.0f;
    }
}

Item::Point Item::Raised(float extra) const {
    // Hop and Lift pass an extra 200 to rise above the normal hover height.
    return resting + Point(0.0f, 0.0f, hoverHeight + extra);
}

bool Item::MoveToward(const Point& goal, float moveSpeed, float dt) {
    Point d = goal - position;
    float length = d.Length();
    float step = moveSpeed * dt;
    // Being within one step snaps to the goal; this also covers a zero length, which would
    // otherwise be divided by.
    if (length <= step) {
        position = goal;
        return true;
    }
    position += d * (step / length);
    return false;
}

void Item::TurnToward(float rate, float dt) {
    float difference = targetHeading - heading;
    // The step is proportional to the remaining difference, so the turn slows near the target and
    // is capped at the whole difference so it never overshoots. For example, a difference of 1 at
    // rate 4.5 and dt 0.1 gives a step of 0.45.
    float step = std::min(std::fabs(difference), rate * std::fabs(difference) * dt);
    heading += difference < 0.0f ? -step : step;
}

void Item::Appear(const Point& restingPoint) {
    resting = restingPoint;
    visible = true;
    alpha = 0.0f;
    PlayClip(0, true, 60.0f, true);
    heading = 2.0f * kPi * RandomUnit();
    // The butterfly starts 100 units out along a random heading and 100 units up, invisible, then
    // flies in to its hover point.
    position = resting + Point(100.0f * std::cos(heading), 100.0f * std::sin(heading), 100.0f);
    motion = FlyingIn;
    timer = 0.0f;
    active = true;
    alive = true;
    wantsShadow = true;
    busy = true;
}

void Item::FlyAway() {
    if (!visible) {
        alive = false;
        return;
    }
    PlayClip(0, true, 60.0f, true);
    // The direction points opposite the heading and is normalised, so the leaver heads for a point
    // 400 units away.
    Point away(100.0f * std::cos(heading + kPi), 100.0f * std::sin(heading + kPi), 50.0f);
    awayTarget = position + away.Normalized() * 400.0f;
    motion = FlyingAway;
    timer = 0.0f;
}

void Item::StartHop() {
    PlayClip(4, false, 30.0f, false);
    motion = Hop;
}

void Item::StartExchange(const Point& newRestingPoint) {
    exchangeTarget = newRestingPoint;
    float dx = exchangeTarget.x - position.x;
    float dy = exchangeTarget.y - position.y;
    float ax = std::fabs(dx), ay = std::fabs(dy);
    // Travel counts as diagonal when each axis exceeds half the other: dx 10, dy 8 is diagonal,
    // while dx 10, dy 4 falls to the x-axis case.
    if (ay / 2.0f < ax && ax / 2.0f < ay) {
        if (dx > 0.0f) {
            // Travel toward +x maps to heading pi and toward -x to 0; travel toward +y maps to
            // 3pi/2 and toward -y to pi/2.
            targetHeading = dy > 0.0f ? 5.0f * kPi / 4.0f : 3.0f * kPi / 4.0f;
        } else {
            targetHeading = dy > 0.0f ? 7.0f * kPi / 4.0f : kPi / 4.0f;
        }
    } else if (ax > ay) {
        targetHeading = dx > 0.0f ? kPi : 0.0f;
    } else {
        targetHeading = dy > 0.0f ? 3.0f * kPi / 2.0f : kPi / 2.0f;
    }
    // If target minus 2pi is nearer, the target is shifted so the turn goes the short way. For
    // example, heading 0.2 against 7pi/4 (about 5.50) becomes a target of about -0.79.
    if (std::fabs(heading - targetHeading + 2.0f * kPi) < std::fabs(heading - targetHeading)) {
        targetHeading -= 2.0f * kPi;
    }
    // Landing at the end of Cross then chains into StartTurn.
    turnAfterLanding = true;
    PlayClip(4, false, 30.0f, false);
    motion = Lift;
}

void Item::StartTurn() {
    PlayClip(2, false, 30.0f, false);
    // The direction draw only ever yields +1; both draws are kept so the sequence stays put.
    float direction = Random01() < 0.0f ? -1.0f : 1.0f;
    // The turn is up to a quarter turn, scaled by a fresh random fraction.
    targetHeading = heading + direction * (kPi / 2.0f) * RandomUnit();
    motion = Turn;
}

void Item::Update(float dt) {
    // Pooled or reset butterflies are skipped entirely.
    if (!active)
        return;
    AdvanceClip(dt);
    switch (motion) {
        case FlyingIn:
            timer += dt;
            // The alpha reaches 1 after half a second; on arrival at 105 units per second it is
            // forced to 1 anyway.
            alpha = std::min(2.0f * timer, 1.0f);
            if (MoveToward(Raised(0.0f), 105.0f, dt)) {
                motion = Idle;
                PlayClip(3, false, 30.0f, false);
                // The first idle replay comes within 10 seconds.
                idleTimer = 10.0f * RandomUnit();
                busy = false;
                alpha = 1.0f;
            }
            break;
        case FlyingAway: {
            timer += dt;
            // The alpha stays at 1 until 1.2 seconds and is 0 by 2.2 seconds; reaching the target
            // or fading out, whichever comes first, ends the butterfly.
            alpha = std::clamp(2.2f - timer, 0.0f, 1.0f);
            bool reached = MoveToward(awayTarget, 105.0f, dt);
            if (reached || alpha < 0.0001f) {
                alive = false;
                visible = false;
            }
            break;
        }
        case Hop:
            // During a hop, the butterfly rises 200 units while clip 4 plays, then switches to
            // clip 2 for the descent; the end of clip 2 snaps it down and resumes idling.
            if (clip == 4) {
                MoveToward(Raised(playing ? 200.0f : 0.0f), 65.0f, dt);
                if (!playing)
                    PlayClip(2, false, 30.0f, false);
            } else {
                MoveToward(Raised(0.0f), 65.0f, dt);
                if (!playing) {
                    position = Raised(0.0f);
                    motion = Idle;
                    PlayClip(3, false, 30.0f, false);
                }
            }
            break;
        case Lift:
            TurnToward(4.5f, dt);
            // The butterfly rises and turns while clip 4 plays; when the clip ends, the heading
            // snaps and the resting point moves to the new cell.
            if (playing) {
                MoveToward(Raised(200.0f), 65.0f, dt);
            } else {
                heading = targetHeading;
                PlayClip(0, true, 30.0f, true);
                resting = exchangeTarget;
                motion = Cross;
            }
            break;
        case Cross: {
            // The butterfly crosses at its current height, moving only horizontally.
            Point goal(resting.x, resting.y, position.z);
            if (MoveToward(goal, 100.0f, dt)) {
                motion = Idle;
                // Idle is set first, and StartTurn then replaces it with Turn when a landing turn
                // is pending.
                if (turnAfterLanding)
                    StartTurn();
            }
            break;
        }
        case Turn:
            TurnToward(6.5f, dt);
            MoveToward(Raised(0.0f), 65.0f, dt);
            if (!playing) {
                heading = targetHeading;
                position = Raised(0.0f);
                motion = Idle;
                PlayClip(3, false, 30.0f, false);
                turnAfterLanding = false;
            }
            break;
        case Idle:
            break;
    }
    // The idle clip replays at random 2 to 10 second intervals while the butterfly is not webbed,
    // restarting only once the previous play has finished.
    if (clip == 3 && !webbed) {
        idleTimer -= dt;
        if (idleTimer < 0.0f) {
            idleTimer = 2.0f + 8.0f * RandomUnit();
            if (!playing)
                PlayClip(3, false, 30.0f, false);
        }
    }
    // The bonus tint follows the butterfly's alpha, so it fades in and out with it.
    if (bonus)
        bonus->SetTint({1.0f, 1.0f, 1.0f, alpha});
}

void Item::Reset() {
    busy = false;
    webbed = false;
    bonus = nullptr;
    motion = Idle;
    active = false;
    alive = true;
    visible = false;
    wantsShadow = false;
    // A clip of -1 stops AdvanceClip and makes IsSettled false.
    clip = -1;
    playing = false;
    turnAfterLanding = false;
}

}  // namespace Dewdrop
