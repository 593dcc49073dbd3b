/*
 * Parses a particle system file: a 13-byte header of stored file size, 5-byte magic and version,
 * then every field in a fixed order through Reader, whose float reads raise FileError on any
 * non-finite value. Files of kOldVersion carry no speedSpread keys, which are set to 0.
 */
#include "engine/render/ParticleSystemFile.h"

#include <cmath>
#include <cstring>

#include "engine/files/FileBinary.h"
#include "engine/kernel/Error.h"

namespace VarnelEngine {

namespace {

// Reader keeps a reference to name, so it must not outlive the string passed to it.
class Reader {
public:
    Reader(FileBinary& file, const std::string& name) : file(file), name(name) {}

    [[noreturn]] void Fail() const { throw FileError(ParticleSystemFile::FormatErrorText(name)); }
    std::uint32_t U32() { return file.ReadValue<std::uint32_t>(); }
    // Any nonzero byte reads as true.
    bool Flag() { return file.ReadValue<std::uint8_t>() != 0; }
    float F32() {
        const float value = file.ReadValue<float>();
        if (!std::isfinite(value)) {
            Fail();
        }
        return value;
    }
    Vector3 Vec() {
        Vector3 v;
        v.x = F32();
        v.y = F32();
        v.z = F32();
        return v;
    }
    void Keys(float (&keys)[ParticleSystemFile::kKeys]) {
        for (float& k : keys) {
            k = F32();
        }
    }

private:
    FileBinary& file;
    const std::string& name;
};

}  // namespace

std::string ParticleSystemFile::FormatErrorText(const std::string& name) {
    return "Incorrect \"" + name + "\" file format";
}

std::string ParticleSystemFile::VersionErrorText(const std::string& name) {
    return "Incorrect \"" + name + "\" format version, current is " + std::to_string(kVersion);
}

ParticleSystemFile ParticleSystemFile::Read(FileBinary& file, const std::string& name) {
    Reader in(file, name);
    // 13 bytes is the header alone: 4 for the stored size, 5 for the magic and 4 for the version.
    if (file.GetSize() < 13) {
        in.Fail();
    }
    const std::uint32_t storedSize = in.U32();
    char magic[5];
    file.Read(5, magic);
    if (std::memcmp(magic, "VEPSF", 5) != 0 ||
        storedSize != static_cast<std::uint32_t>(file.GetSize())) {
        in.Fail();
    }
    const std::uint32_t version = in.U32();
    if (version != kVersion && version != kOldVersion) {
        throw FileError(VersionErrorText(name));
    }

    ParticleSystemFile p;
    p.maxParticles = in.U32();
    if (p.maxParticles > kMaxParticles) {
        in.Fail();
    }
    p.period = in.F32();
    // Emit divides the clock by the period, so zero or negative periods are refused here.
    if (p.period <= 0) {
        in.Fail();
    }
    p.gravityOn = in.Flag();
    p.gravity = in.F32();
    p.floorOn = in.Flag();
    p.floorHeight = in.F32();
    p.bounce = in.F32();
    p.stopWhenSlow = in.Flag();
    p.minBounceSpeed = in.F32();
    p.continuousEmission = in.Flag();
    in.Keys(p.rate);
    in.Keys(p.lifetime);
    in.Keys(p.lifetimeSpread);
    for (Vector3& v : p.direction) {
        v = in.Vec();
    }
    for (Vector3& v : p.directionSpread) {
        v = in.Vec();
    }
    for (Color& c : p.colour) {
        c.r = in.F32();
        c.g = in.F32();
        c.b = in.F32();
        c.a = in.F32();
    }
    in.Keys(p.size);
    in.Keys(p.speed);
    if (version == kVersion) {
        in.Keys(p.speedSpread);
    } else {
        for (float& s : p.speedSpread) {
            s = 0;
        }
    }
    p.emitterShape = in.U32();
    const Vector3 min = in.Vec();
    const Vector3 max = in.Vec();
    p.emitterBox = BoundingBox(min, max);
    return p;
}

}  // namespace VarnelEngine
