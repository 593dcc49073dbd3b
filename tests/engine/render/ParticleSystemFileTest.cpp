/*
 * Reads particle system files built in memory by ParticleBytes and checks the fields that come
 * back. It covers the zeroed speed spread of the older version 203. It also checks the FileError
 * texts raised for an unknown format, an old version and out-of-range values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ModelBytes.h"
#include "engine/files/FileBinary.h"
#include "engine/kernel/Error.h"
#include "engine/render/ParticleSystemFile.h"

using namespace VarnelEngine;
using namespace VarnelEngine::Testing;

namespace {
ParticleSystemFile Read(const std::vector<std::uint8_t>& bytes) {
    FileBinary file(bytes.data(), nullptr, "p.psf", false, false, true, int(bytes.size()));
    return ParticleSystemFile::Read(file, "p.psf");
}
// Returns the text of the FileError a read throws, or an empty string when the read succeeds.
std::string ErrorOf(const std::vector<std::uint8_t>& bytes) {
    try {
        Read(bytes);
    } catch (const FileError& e) {
        return e.text;
    }
    return "";
}
}  // namespace

TEST(ParticleSystemFile, ReadsBothVersions) {
    ParticleFields fields;
    fields.shape = 1;
    fields.continuous = false;
    ParticleSystemFile p = Read(ParticleBytes(fields).Finish());
    EXPECT_EQ(p.maxParticles, 100u);
    EXPECT_FALSE(p.continuousEmission);
    EXPECT_FLOAT_EQ(p.speedSpread[3], 0.5f);
    EXPECT_FLOAT_EQ(p.colour[2].g, 0.5f);
    EXPECT_FLOAT_EQ(p.direction[5].z, 1);
    EXPECT_EQ(p.emitterShape, 1u);
    EXPECT_FLOAT_EQ(p.emitterBox.worldMax.z, 3);

    // Version 203 files carry no speed spread, so every entry reads as zero, while the emitter
    // shape is still read.
    fields.version = 203;
    ParticleSystemFile old = Read(ParticleBytes(fields).Finish());
    for (float s : old.speedSpread) {
        EXPECT_EQ(s, 0);
    }
    EXPECT_EQ(old.emitterShape, 1u);
}

TEST(ParticleSystemFile, RefusesDamagedFiles) {
    ParticleFields fields;
    EXPECT_EQ(ErrorOf(ParticleBytes(fields).Finish(-1)), "Incorrect \"p.psf\" file format");
    fields.version = 202;
    EXPECT_EQ(ErrorOf(ParticleBytes(fields).Finish()),
              "Incorrect \"p.psf\" format version, current is 204");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<ParticleFields> bad(6);
    // 65537 is one past the largest pool accepted; the 65536 case below must read without error.
    bad[0].maxParticles = 65537;
    // Each case breaks one field of otherwise valid defaults (a zero, negative or NaN period,
    // infinite gravity, a NaN rate key) and must fail with the plain format error.
    bad[1].period = 0;
    bad[2].period = -1;
    bad[3].period = nan;
    bad[4].gravity = inf;
    bad[5].rate[2] = nan;
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_EQ(ErrorOf(ParticleBytes(bad[i]).Finish()), "Incorrect \"p.psf\" file format")
            << "case " << i;
    }
    ParticleFields largest;
    largest.maxParticles = 65536;
    EXPECT_EQ(ErrorOf(ParticleBytes(largest).Finish()), "");
}
