/*
 * Turns a ParticleSystemData into the bytes of a "VEPSF" file through BinaryWriter. MakeGui
 * optionally flattens a system for the GUI camera, and Write checks the version and period, then
 * writes every field in one fixed order that is itself the file layout. Versions 203 and 204
 * differ only in the speed spreads.
 */
#include "tools/contentlib/ParticleSystemWriter.h"

#include <stdexcept>

#include "tools/contentlib/BinaryWriter.h"

namespace ContentTools {

// Zeroes the z part of every direction key, spread key and emitter corner, and turns gravity and
// floor off, because z is depth under the GUI camera; x and y are left as they were.
void ParticleSystemData::MakeGui() {
    gravityOn = false;
    floorOn = false;
    for (auto& d : direction) {
        d.z = 0;
    }
    for (auto& d : directionSpread) {
        d.z = 0;
    }
    emitterBox.min.z = emitterBox.max.z = 0;
}

std::vector<uint8_t> ParticleSystemWriter::Write(const ParticleSystemData& p, uint32_t version) {
    if (version != 203 && version != 204) {
        throw std::invalid_argument("particle system: version 203 or 204");
    }
    if (p.period <= 0) {
        throw std::invalid_argument("particle system: the period must be positive");
    }
    BinaryWriter out("VEPSF", version);
    // Writes each of the six keys as x, y, z, so one call emits 18 floats.
    auto vecs = [&out](const std::array<Vec3, 6>& a) {
        for (const auto& v : a) {
            out.F32(v.x);
            out.F32(v.y);
            out.F32(v.z);
        }
    };
    out.U32(p.maxParticles);
    out.F32(p.period);
    out.U8(p.gravityOn ? 1 : 0);
    out.F32(p.gravity);
    out.U8(p.floorOn ? 1 : 0);
    out.F32(p.floorHeight);
    out.F32(p.bounce);
    out.U8(p.stopWhenSlow ? 1 : 0);
    out.F32(p.minBounceSpeed);
    out.U8(p.continuousEmission ? 1 : 0);
    out.Floats(p.rate.data(), 6);
    out.Floats(p.lifetime.data(), 6);
    out.Floats(p.lifetimeSpread.data(), 6);
    vecs(p.direction);
    vecs(p.directionSpread);
    for (const auto& c : p.colour) {
        out.Floats(c.data(), 4);
    }
    out.Floats(p.size.data(), 6);
    out.Floats(p.speed.data(), 6);
    // Version 203 files have no speed-spread block, so they are six floats shorter than version
    // 204 files of the same system.
    if (version == 204) {
        out.Floats(p.speedSpread.data(), 6);
    }
    out.U32(p.emitterShape);
    const float box[6] = {p.emitterBox.min.x, p.emitterBox.min.y, p.emitterBox.min.z,
                          p.emitterBox.max.x, p.emitterBox.max.y, p.emitterBox.max.z};
    out.Floats(box, 6);
    return out.Finish();
}

}  // namespace ContentTools
