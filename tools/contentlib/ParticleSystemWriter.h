#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/contentlib/Vec3.h"

namespace ContentTools {

// Everything a "VEPSF" file holds; the defaults are the engine's own defaults.
// Emission keys (rate, lifetime) spread over one period, particle keys over a life.
// Speed 1 moves 100 units per second; size is half the sprite's side.
struct ParticleSystemData {
    uint32_t maxParticles = 100;
    float period = 1;
    bool gravityOn = true;
    float gravity = 1;
    bool floorOn = true;
    float floorHeight = -1;
    float bounce = 0.9f;
    bool stopWhenSlow = true;
    float minBounceSpeed = 0.4f;
    bool continuousEmission = true;
    std::array<float, 6> rate{10, 10, 10, 10, 10, 10};
    std::array<float, 6> lifetime{1, 1, 1, 1, 1, 1};
    std::array<float, 6> lifetimeSpread{};
    std::array<Vec3, 6> direction{};
    std::array<Vec3, 6> directionSpread{Vec3{1, 1, 1}, Vec3{1, 1, 1}, Vec3{1, 1, 1},
                                        Vec3{1, 1, 1}, Vec3{1, 1, 1}, Vec3{1, 1, 1}};
    std::array<std::array<float, 4>, 6> colour{
        {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}};
    std::array<float, 6> size{1, 1, 1, 1, 1, 1};
    std::array<float, 6> speed{1, 1, 1, 1, 1, 1};
    std::array<float, 6> speedSpread{};
    uint32_t emitterShape = 0;  // 0 point, 1 box, 2 path
    Box emitterBox{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};

    // Seen through the GUI camera: gravity and floor act on z, which is depth there.
    void MakeGui();
};

// Writes "VEPSF" files, version 204 (with speed spreads) unless 203 is asked for.
class ParticleSystemWriter {
public:
    static std::vector<uint8_t> Write(const ParticleSystemData& system, uint32_t version = 204);
};

}  // namespace ContentTools
