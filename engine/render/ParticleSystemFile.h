#pragma once

#include <cstdint>
#include <string>

#include "engine/math/BoundingBox.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color.h"

namespace VarnelEngine {

class FileBinary;

// The template part of a particle system, as read from a "VEPSF" file; the defaults are the
// system used when the file cannot be read. Six keys per value changing over time.
struct ParticleSystemFile {
    static constexpr std::uint32_t kVersion = 204;
    static constexpr std::uint32_t kOldVersion = 203;
    static constexpr unsigned kKeys = 6;
    // Larger pools are refused as damaged files.
    static constexpr std::uint32_t kMaxParticles = 65536;

    std::uint32_t maxParticles = 100;
    float period = 1.0f;
    bool gravityOn = true;
    float gravity = 1.0f;
    bool floorOn = true;
    float floorHeight = -1.0f;
    float bounce = 0.9f;
    bool stopWhenSlow = true;
    float minBounceSpeed = 0.4f;
    bool continuousEmission = true;
    float rate[kKeys] = {10, 10, 10, 10, 10, 10};
    float lifetime[kKeys] = {1, 1, 1, 1, 1, 1};
    float lifetimeSpread[kKeys] = {};
    Vector3 direction[kKeys] = {};
    Vector3 directionSpread[kKeys] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1},
                                      {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    Color colour[kKeys] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
                           {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    float size[kKeys] = {1, 1, 1, 1, 1, 1};
    float speed[kKeys] = {1, 1, 1, 1, 1, 1};
    float speedSpread[kKeys] = {};
    std::uint32_t emitterShape = 0;  // 0 point, 1 box, 2 path, other values point
    BoundingBox emitterBox{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};

    // Reads an opened file; name is the content name for the error texts. Raises FileError
    // for a wrong header, a pool above kMaxParticles, a period that is not a positive number
    // or any number that is not finite.
    static ParticleSystemFile Read(FileBinary& file, const std::string& name);

    static std::string FormatErrorText(const std::string& name);
    static std::string VersionErrorText(const std::string& name);
};

}  // namespace VarnelEngine
