/*
 * Emits particles into a fixed pool and animates them, each live particle holding one sprite of
 * the system's sprite group. Update runs Emit while emitting: it advances the clock over one
 * period, gathers a fractional count of particles due and calls Spawn, which pops a pool index off
 * freeStack. Move then ages every live particle, blends its keys, applies gravity and the floor,
 * and pushes expired indices back. Span and Mix turn a normalised time, clock over period or age
 * over lifetime, into two keys and a blend share.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/Random.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/Model.h"
#include "engine/render/SpriteGroup.h"
#include "engine/render/SpriteGroupManager.h"

namespace VarnelEngine {

namespace {

constexpr unsigned kLastKey = ParticleSystemFile::kKeys - 1;

// Key position of t in [0, 1]: keys i and j with the share f of key j.
struct KeySpan {
    unsigned i, j;
    float f;
};

// Spreads t over the kLastKey gaps between keys: t = 0.5 gives x = 2.5, keys 2 and 3, f = 0.5. At
// t = 1 the last key pairs with 0 at f = 0, so Mix returns the last key alone.
KeySpan Span(float t) {
    const float x = std::clamp(t, 0.0f, 1.0f) * kLastKey;
    const unsigned i = std::min(static_cast<unsigned>(x), kLastKey);
    return {i, i == kLastKey ? 0u : i + 1, x - static_cast<float>(i)};
}

// With f = 0 this returns keys[s.i] exactly, whatever key s.j is.
float Mix(const float (&keys)[ParticleSystemFile::kKeys], const KeySpan& s) {
    return (1 - s.f) * keys[s.i] + s.f * keys[s.j];
}

}  // namespace

ParticleSystem::ParticleSystem(MessageManager* log, TimerManager* timers,
                               SpriteGroupManager* groups, const ParticleSystemFile& parameters,
                               const ShaderDescriptor& descriptor, Camera* camera)
    : log(log), timers(timers), groups(groups), parameters(parameters) {
    group = groups->Create(parameters.maxParticles, &descriptor, camera);
    pool.resize(parameters.maxParticles);
    freeStack.reserve(parameters.maxParticles);
    // Counts maxParticles - 1 down to 0; a pool of 0 leaves freeStack empty, so Emit spawns
    // nothing.
    for (unsigned i = parameters.maxParticles; i-- > 0;) {
        freeStack.push_back(i);  // 0 on top: particles take 0, 1, 2, ... in turn
    }
}

ParticleSystem::ParticleSystem(const ParticleSystem& source)
    : log(source.log), timers(source.timers), groups(source.groups), parameters(source.parameters) {
    group = groups->Copy(*source.group);
    // The copied group may carry the source's sprites; a new system starts with none.
    for (unsigned i = 0; i < group->GetCount(); ++i) {
        group->ReleaseSprite(i);
    }
    pool.resize(parameters.maxParticles);
    freeStack.reserve(parameters.maxParticles);
    for (unsigned i = parameters.maxParticles; i-- > 0;) {
        freeStack.push_back(i);
    }
}

ParticleSystem::~ParticleSystem() {
    groups->Remove(group);
}

Model* ParticleSystem::GetModel() const {
    return group->GetModel();
}

void ParticleSystem::Start() {
    emitting = true;
    clock = 0;
    // lastKey -1 matches no key, so in discrete emission the first Emit adds key 0's burst.
    lastKey = -1;
}

void ParticleSystem::Stop() {
    emitting = false;
    clock = 0;
    lastKey = -1;
}

void ParticleSystem::Update() {
    Update(timers ? timers->GetFrameTime() : 0.0f);
}

void ParticleSystem::Update(float dt) {
    // A paused system or one with an inactive model keeps its clock, pending count and particle
    // ages frozen.
    if (paused || !group->GetModel()->IsActive()) {
        return;
    }
    if (emitting) {
        Emit(dt);
    }
    // Move runs after Emit, so particles spawned this frame already age by dt and count in
    // liveCount.
    Move(dt);
    maxLiveCount = std::max(maxLiveCount, liveCount);
}

Vector3 ParticleSystem::StartPosition() const {
    // Box mode offsets emitterPosition by a random point of emitterBox; path mode uses path
    // positions as they are and ignores emitterPosition.
    switch (parameters.emitterShape) {
        case 1: {
            const BoundingBox& box = parameters.emitterBox;
            Vector3 offset;
            offset.x = RandomRange(box.worldMin.x, box.worldMax.x);
            offset.y = RandomRange(box.worldMin.y, box.worldMax.y);
            offset.z = RandomRange(box.worldMin.z, box.worldMax.z);
            return emitterPosition + offset;
        }
        case 2: {
            if (path.empty()) {
                return {0, 0, 0};
            }
            const int count = static_cast<int>(path.size());
            if (!pathMode) {
                return path[RandomInt(count - 1, 0)];
            }
            if (count < 2) {
                return path.front();
            }
            // A random point along one of the count - 1 segments.
            const int segment = RandomInt(count - 2, 0);
            const Vector3& a = path[segment];
            const Vector3& b = path[segment + 1];
            return a + (b - a) * Random01();
        }
        default:
            return emitterPosition;
    }
}

void ParticleSystem::Spawn(float life, float spread) {
    const ParticleSystemFile& p = parameters;
    // freeStack must not be empty here; Emit caps its spawn count at freeStack.size() for this.
    const unsigned index = freeStack.back();
    freeStack.pop_back();
    Particle& particle = pool[index];
    particle.dead = false;
    particle.sprite = group->AddSprite(StartPosition(), p.size[0], p.colour[0]);
    particle.lifetime = RandomAround(life, spread);
    particle.age = 0;
    particle.direction = {0, 0, 0};
    for (unsigned k = 0; k < ParticleSystemFile::kKeys; ++k) {
        // From key 1 on, a key whose direction and spread are both shorter than 0.05 repeats the
        // previous key's drawn direction, so the heading carries on.
        if (k > 0 && p.direction[k].Length() < 0.05f && p.directionSpread[k].Length() < 0.05f) {
            particle.directionKeys[k] = particle.directionKeys[k - 1];
        } else {
            particle.directionKeys[k] = {RandomAround(p.direction[k].x, p.directionSpread[k].x),
                                         RandomAround(p.direction[k].y, p.directionSpread[k].y),
                                         RandomAround(p.direction[k].z, p.directionSpread[k].z)};
        }
        particle.directionKeys[k].Normalize();
    }
    for (unsigned k = 0; k < ParticleSystemFile::kKeys; ++k) {
        particle.speedKeys[k] = RandomAround(p.speed[k], p.speedSpread[k]);
    }
    particle.speedMultiplier = 1;
    particle.fallVelocity = 0;
}

void ParticleSystem::Emit(float dt) {
    const ParticleSystemFile& p = parameters;
    clock += dt;
    if (!(clock < p.period)) {
        if (looping && std::isfinite(clock) && p.period > 0) {
            // Looping wraps the clock: period 1 and clock 1.2 go on at 0.2. Otherwise emission
            // ends before spawning, so the frame crossing the period spawns nothing.
            clock = std::fmod(clock, p.period);
        } else {
            emitting = false;
            clock = 0;
            lastKey = -1;
            return;
        }
    }
    const KeySpan s = Span(clock / p.period);
    float life, spread;
    if (p.continuousEmission) {
        // Continuous mode: rate 10 at dt 0.05 adds 0.5 per frame, one particle every second frame.
        pending += double(dt) * Mix(p.rate, s);
        life = Mix(p.lifetime, s);
        spread = Mix(p.lifetimeSpread, s);
    } else {
        // Discrete mode adds a key's whole rate once, as the clock enters its span; with period 1
        // each key spans 0.2 s.
        if (static_cast<int>(s.i) != lastKey) {
            pending += p.rate[s.i];
        }
        life = p.lifetime[s.i];
        spread = p.lifetimeSpread[s.i];
    }
    if (!std::isfinite(pending)) {
        pending = 0;
    }
    // The whole part is spawned and the fraction carried on: pending 2.7 spawns 2 and keeps 0.7.
    const double whole = std::floor(pending);
    if (whole > 0) {
        pending -= whole;
        // Only as many as the pool can take; the rest is dropped.
        const auto n = static_cast<unsigned>(std::min<double>(whole, freeStack.size()));
        for (unsigned k = 0; k < n; ++k) {
            Spawn(life, spread);
        }
    }
    lastKey = static_cast<int>(s.i);
}

void ParticleSystem::Move(float dt) {
    const ParticleSystemFile& p = parameters;
    liveCount = 0;
    for (unsigned index = 0; index < pool.size(); ++index) {
        Particle& particle = pool[index];
        if (particle.dead) {
            continue;
        }
        particle.age += dt;
        // Written as !(age < lifetime) so a NaN or non-positive lifetime also frees the particle;
        // its index goes on top, so the next Spawn reuses it first.
        if (!(particle.age < particle.lifetime)) {
            group->ReleaseSprite(particle.sprite);
            particle.dead = true;
            freeStack.push_back(index);
            continue;
        }
        const KeySpan s = Span(particle.age / particle.lifetime);
        const float speed = Mix(particle.speedKeys, s) * particle.speedMultiplier;
        // Renormalised because a blend of two unit vectors can be shorter than 1.
        Vector3 direction =
            Vector3::Lerp(particle.directionKeys[s.i], particle.directionKeys[s.j], s.f);
        direction.Normalize();
        particle.direction = direction;
        Vector3 movement = direction * (speed * 100 * dt);
        if (p.gravityOn) {
            // Fall speed grows by gravity per second and moves the sprite down along z only, at
            // the same factor 100 as the speed.
            particle.fallVelocity += dt * p.gravity;
            movement.z -= dt * particle.fallVelocity * 100;
        }
        Sprite& sprite = group->GetSprite(particle.sprite);
        sprite.position += movement;
        // On the floor the particle is lifted just above it, its fall stopped and its speed
        // multiplier scaled by bounce: with defaults 0.9 and 0.4 the ninth bounce leaves 0.39 and
        // zeroes it.
        if (p.floorOn && sprite.position.z < p.floorHeight) {
            sprite.position.z = p.floorHeight + 0.001f;
            particle.fallVelocity = 0;
            particle.speedMultiplier *= p.bounce;
            if (particle.speedMultiplier < p.minBounceSpeed) {
                particle.speedMultiplier = 0;
                if (p.stopWhenSlow) {
                    // Age past lifetime makes the next Move free the particle.
                    particle.age = particle.lifetime + 0.0001f;
                }
            }
            // The frame's movement, gravity included, turned upward becomes the heading for every
            // key, so the particle keeps it for the rest of its life.
            const Vector3 up = Vector3(movement.x, movement.y, std::fabs(movement.z)).Normalized();
            for (Vector3& key : particle.directionKeys) {
                key = up;
            }
            particle.direction = up;
        }
        sprite.colour = Color::Lerp(p.colour[s.i], p.colour[s.j], s.f);
        sprite.size = (1 - s.f) * p.size[s.i] + s.f * p.size[s.j];
        ++liveCount;
    }
}

}  // namespace VarnelEngine
