#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystemFile.h"

namespace VarnelEngine {

class Camera;
class MessageManager;
class Model;
class ShaderDescriptor;
class SpriteGroup;
class SpriteGroupManager;
class TimerManager;

struct Particle {
    bool dead = true;
    unsigned sprite = 0;
    float lifetime = 0;
    float age = 0;
    Vector3 direction;
    Vector3 directionKeys[ParticleSystemFile::kKeys];
    float speedKeys[ParticleSystemFile::kKeys] = {};
    float speedMultiplier = 1;
    float fallVelocity = 0;
};

// Emits particles from a point, a box or a path and moves them; every particle is one sprite
// of the system's sprite group, so the system draws as one model.
class ParticleSystem {
public:
    // A template: its sprite group of maxParticles sprites comes from the sprite group manager.
    ParticleSystem(MessageManager* log, TimerManager* timers, SpriteGroupManager* groups,
                   const ParticleSystemFile& parameters, const ShaderDescriptor& descriptor,
                   Camera* camera);
    // A running copy: the template's parameters and a copy of its sprite group; idle, no path.
    explicit ParticleSystem(const ParticleSystem& source);
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    // Takes the sprite group off its manager and destroys it.
    virtual ~ParticleSystem();

    // One frame with the timer manager's frame time; nothing while paused or while the sprite
    // group's model is inactive.
    void Update();
    void Update(float dt);

    // Starts emitting from key 0; Stop lets the living particles live out their lifetimes.
    void Start();
    void Stop();
    bool IsEmitting() const { return emitting; }

    const ParticleSystemFile& GetParameters() const { return parameters; }
    ParticleSystemFile& GetParameters() { return parameters; }
    SpriteGroup* GetSpriteGroup() const { return group; }
    Model* GetModel() const;
    unsigned GetLiveCount() const { return liveCount; }
    unsigned GetMaxLiveCount() const { return maxLiveCount; }
    const std::vector<Particle>& GetParticles() const { return pool; }
    float GetClock() const { return clock; }

    bool paused = false;
    bool looping = false;
    Vector3 emitterPosition;
    std::vector<Vector3> path;
    bool pathMode = false;  // false: a random path point; true: a random point on a segment

private:
    void Emit(float dt);
    void Move(float dt);
    Vector3 StartPosition() const;
    void Spawn(float life, float spread);

    MessageManager* log;
    TimerManager* timers;
    SpriteGroupManager* groups;
    ParticleSystemFile parameters;
    SpriteGroup* group = nullptr;
    bool emitting = false;
    float clock = 0;
    double pending = 0;  // double: thirty frames of 1/30 s at rate 10 make exactly 10
    int lastKey = -1;
    unsigned liveCount = 0;
    unsigned maxLiveCount = 0;
    std::vector<Particle> pool;
    std::vector<unsigned> freeStack;  // top at the back
};

}  // namespace VarnelEngine
