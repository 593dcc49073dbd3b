/*
 * Runs particle systems built from generated files through the particle manager frame by frame. It
 * checks emission timing, lifetimes, floor bounces, emitter shapes, pausing, hiding and releasing.
 * Running writes the file into the test world, loads a template the fixture keeps, copies it into
 * a running system, activates its model and starts it. Frames then advances the manager n times at
 * a fixed frame time. A fixed random seed in SetUp keeps every spread repeatable between runs.
 */
#include <gtest/gtest.h>

#include "ModelBytes.h"
#include "ModelTestSupport.h"
#include "engine/kernel/Random.h"

using namespace VarnelEngine;
using namespace VarnelEngine::Testing;

namespace {

struct ParticleSystemTest : ::testing::Test {
    ModelWorld w;
    // Loaded templates are owned here, because Load's result is not on the manager's list (see the
    // release test).
    std::vector<std::unique_ptr<ParticleSystem>> templates;

    void SetUp() override { SetRandomSeed(1234); }

    ParticleSystem* Running(const ParticleFields& fields, bool looping) {
        w.WriteData("particles\\p.psf", ParticleBytes(fields).Finish());
        templates.emplace_back(w.particles.Load("particles\\p.psf", nullptr));
        ParticleSystem* s = w.particles.Copy(*templates.back());
        s->GetModel()->SetActive(true);
        s->looping = looping;
        s->Start();
        return s;
    }
    void Frames(int n, float dt = 1.0f / 30) {
        w.SetFrameTime(dt);
        for (int i = 0; i < n; ++i) {
            w.particles.Update();
        }
    }
};

// Turns off gravity and the floor and sets every lifetime key to 100, so particles neither fall,
// bounce nor die during a test.
ParticleFields Still() {
    ParticleFields fields;
    fields.gravityOn = false;
    fields.floorOn = false;
    for (float& l : fields.lifetime)
        l = 100;
    return fields;
}

}  // namespace

TEST_F(ParticleSystemTest, BurstsAtTheStartOfEveryPeriod) {
    ParticleFields fields = Still();
    fields.continuous = false;
    float rates[6] = {5, 0, 0, 0, 0, 0};
    std::copy(rates, rates + 6, fields.rate);
    ParticleSystem* s = Running(fields, true);
    // At 1/30 s a frame there are five particles after the first frame and no more through frame
    // 28. A second burst has come by frame 45 and a third by frame 75.
    Frames(1);
    EXPECT_EQ(s->GetLiveCount(), 5u);
    Frames(27);
    EXPECT_EQ(s->GetLiveCount(), 5u);
    Frames(17);
    EXPECT_EQ(s->GetLiveCount(), 10u);
    Frames(30);
    EXPECT_EQ(s->GetLiveCount(), 15u);
    // Particles take pool indices 0, 1, 2, ... and each owns one sprite.
    EXPECT_FALSE(s->GetParticles()[14].dead);
    EXPECT_TRUE(s->GetParticles()[15].dead);
}

TEST_F(ParticleSystemTest, ContinuousRateCarriesTheFraction) {
    // Ten live after thirty frames is well under one particle per frame, so each frame's
    // fractional emission must be carried into the next.
    ParticleSystem* s = Running(Still(), true);
    Frames(30);
    EXPECT_EQ(s->GetLiveCount(), 10u);
    EXPECT_TRUE(s->IsEmitting());
    EXPECT_EQ(s->GetMaxLiveCount(), 10u);
}

TEST_F(ParticleSystemTest, OneShotStopsAfterItsPeriodAndIsHidden) {
    ParticleFields fields = Still();
    for (float& l : fields.lifetime)
        l = 0.5f;
    ParticleSystem* s = Running(fields, false);
    w.particles.HideWhenFinished(s);
    // Forty frames pass the end of the non-looping period, so emission stops and the clock is back
    // at zero. The half-second particles emitted late in the period are still alive and keep the
    // model shown.
    Frames(40);
    EXPECT_FALSE(s->IsEmitting());
    EXPECT_FLOAT_EQ(s->GetClock(), 0);
    EXPECT_TRUE(s->GetModel()->IsActive());  // particles still alive
    // By sixty frames the last half-second lifetimes have run out, so the hide list deactivates
    // the model and drops the system.
    Frames(20);
    EXPECT_EQ(s->GetLiveCount(), 0u);
    EXPECT_FALSE(s->GetModel()->IsActive());
    EXPECT_TRUE(w.particles.GetHideList().empty());
    // Restarting begins again from key 0.
    s->GetModel()->SetActive(true);
    s->Start();
    Frames(3);
    EXPECT_EQ(s->GetLiveCount(), 1u);
}

TEST_F(ParticleSystemTest, FloorBouncesSlowTheParticleUntilItStops) {
    ParticleFields fields;
    fields.continuous = false;
    float rates[6] = {1, 0, 0, 0, 0, 0};
    std::copy(rates, rates + 6, fields.rate);
    for (float& l : fields.lifetime)
        l = 1000;
    // With gravity 10 and the floor on, each bounce leaves the particle at z -0.999 moving upward
    // and multiplies its speed multiplier by 0.9. After eight bounces (0.9^8 = 0.43046721) the
    // ninth change sets it to 0 and the particle dies.
    fields.gravity = 10;
    ParticleSystem* s = Running(fields, false);
    s->emitterPosition = {0, 0, 0};
    std::vector<float> multipliers;
    float last = 1;
    bool died = false;
    // The 20000-frame cap at 0.01 s bounds the loop to 200 simulated seconds in case the particle
    // never stops.
    for (int frame = 0; frame < 20000 && !died; ++frame) {
        Frames(1, 0.01f);
        const Particle& p = s->GetParticles()[0];
        if (p.dead) {
            died = true;
            break;
        }
        if (p.speedMultiplier != last) {
            multipliers.push_back(p.speedMultiplier);
            last = p.speedMultiplier;
            EXPECT_FLOAT_EQ(s->GetSpriteGroup()->GetSprite(p.sprite).position.z, -0.999f);
            EXPECT_GE(p.direction.z, 0);
        }
    }
    ASSERT_TRUE(died);
    ASSERT_EQ(multipliers.size(), 9u);
    EXPECT_NEAR(multipliers[0], 0.9f, 1e-5);
    EXPECT_NEAR(multipliers[1], 0.81f, 1e-5);
    EXPECT_NEAR(multipliers[7], 0.43046721f, 1e-5);
    EXPECT_EQ(multipliers[8], 0);
}

TEST_F(ParticleSystemTest, MissingFileGivesTheDefaultSystem) {
    templates.emplace_back(w.particles.Load("particles\\missing.psf", nullptr));
    EXPECT_TRUE(w.Logged("missing.psf"));
    ParticleSystem* s = w.particles.Copy(*templates.back());
    // The missing file is logged and replaced by defaults: a pool of 100 particles with a sprite
    // group of the same size.
    EXPECT_EQ(s->GetParameters().maxParticles, 100u);
    EXPECT_EQ(s->GetSpriteGroup()->GetCount(), 100u);
    s->GetModel()->SetActive(true);
    s->looping = false;
    // Gravity and floor stay on: no particle bounces itself to death in the first 20 frames.
    s->Start();
    Frames(20);
    EXPECT_EQ(s->GetLiveCount(), 6u);
    // Without the floor all of them live their full second. The thirtieth frame completes
    // the period and ends the emission before emitting: 29 frames' worth of particles.
    s->GetParameters().floorOn = false;
    Frames(10);
    // Both counts match a third of a particle per frame: 20 frames give 6 and 29 frames give 9.
    EXPECT_EQ(s->GetLiveCount(), 9u);
    EXPECT_FALSE(s->IsEmitting());
    const Sprite& sprite = s->GetSpriteGroup()->GetSprite(99);
    EXPECT_FALSE(sprite.free);
    EXPECT_EQ(sprite.colour, Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(sprite.size, 1);
}

TEST_F(ParticleSystemTest, EmitterShapes) {
    ParticleFields fields = Still();
    fields.shape = 1;
    ParticleSystem* box = Running(fields, true);
    // The box reaches ±1 in x and ±3 in z around the emitter, so every live particle must lie
    // between 99 and 101 in x.
    box->emitterPosition = {100, 0, 0};
    // The particles stay where they start.
    for (float& sp : box->GetParameters().speed)
        sp = 0;
    for (float& sp : box->GetParameters().speedSpread)
        sp = 0;
    Frames(30);
    ASSERT_GT(box->GetLiveCount(), 0u);
    for (const Particle& p : box->GetParticles()) {
        if (!p.dead) {
            const Vector3 at = box->GetSpriteGroup()->GetSprite(p.sprite).position;
            EXPECT_GE(at.x, 99);
            EXPECT_LE(at.x, 101);
            EXPECT_GE(at.z, -3);
            EXPECT_LE(at.z, 3);
        }
    }

    fields.shape = 2;
    ParticleSystem* path = Running(fields, true);
    for (float& sp : path->GetParameters().speed)
        sp = 0;
    for (float& sp : path->GetParameters().speedSpread)
        sp = 0;
    // In path mode shape 2 spawns along the given points, here the segment from the origin to x 10
    // on the x axis.
    path->path = {{0, 0, 0}, {10, 0, 0}};
    path->pathMode = true;
    Frames(30);
    for (const Particle& p : path->GetParticles()) {
        if (!p.dead) {
            const Vector3 at = path->GetSpriteGroup()->GetSprite(p.sprite).position;
            EXPECT_GE(at.x, 0);
            EXPECT_LE(at.x, 10);
            EXPECT_FLOAT_EQ(at.y, 0);
        }
    }
}

TEST_F(ParticleSystemTest, PausedOrHiddenSystemsStandStill) {
    ParticleSystem* s = Running(Still(), true);
    // A paused system and one whose model is inactive both emit nothing.
    s->paused = true;
    Frames(10);
    EXPECT_EQ(s->GetLiveCount(), 0u);
    s->paused = false;
    s->GetModel()->SetActive(false);
    Frames(10);
    EXPECT_EQ(s->GetLiveCount(), 0u);

    ParticleSystem stranger(*templates.back());
    w.particles.Remove(&stranger);  // not held: ignored
    const unsigned held = w.particles.GetSystems().GetCount();
    w.particles.Remove(s);
    EXPECT_EQ(w.particles.GetSystems().GetCount(), held - 1);
}

TEST_F(ParticleSystemTest, ReleaseFreesTemplatesAndRunningCopiesAlike) {
    // A template from Load is not on the list (Remove ignores it); Release frees both kinds,
    // which the sanitized run checks for leaks.
    ParticleSystem* loaded = w.particles.Load("particles\\missing.psf", nullptr);
    ParticleSystem* running = w.particles.Copy(*loaded);
    const unsigned held = w.particles.GetSystems().GetCount();
    w.particles.Release(loaded);
    EXPECT_EQ(w.particles.GetSystems().GetCount(), held);
    w.particles.Release(running);
    EXPECT_EQ(w.particles.GetSystems().GetCount(), held - 1);
}

TEST_F(ParticleSystemTest, EmptyPoolDropsEverything) {
    ParticleFields fields = Still();
    // With a pool of zero every emitted particle is dropped, and the model draws nothing after the
    // sprite groups update and the models render.
    fields.maxParticles = 0;
    ParticleSystem* s = Running(fields, true);
    Frames(30);
    EXPECT_EQ(s->GetLiveCount(), 0u);
    w.groups.Update();
    w.models.Render();
    EXPECT_EQ(s->GetModel()->drawCount, 0u);
}
