/*
 * Runs the model and particle system readers over fuzz bytes held in memory and checks the shape
 * of whatever they accept. Require aborts the process when a rule is broken, so the fuzzer records
 * the input as a crash. A FileError from a reader is an ordinary refusal and makes the function
 * return false. DecodeModel checks index ranges, per-frame array sizes and that the flags agree
 * with the layout; DecodeParticleSystem checks the particle limit and the period.
 */
#pragma once

// One reading pass per input for the model and particle system readers, shared by the fuzz
// targets and the unit test that replays their corpora: whatever the bytes, the readers must
// either refuse them with a FileError or return data that is safe to use.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/files/FileBinary.h"
#include "engine/kernel/Error.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ParticleSystemFile.h"

namespace DewdropFuzz {

// Aborts rather than throws, so no catch block in the callers can swallow a failed check.
inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

inline bool DecodeModel(const std::uint8_t* data, std::size_t size) {
    // Inputs above 16 MiB are skipped before any reading, which also keeps the size within the int
    // the file takes.
    if (size > (1u << 24)) {
        return false;
    }
    VarnelEngine::FileBinary file(data, nullptr, "fuzz\\model.mdl", false, false, true,
                                  static_cast<int>(size));
    VarnelEngine::ModelFile model;
    try {
        model = VarnelEngine::ModelFile::Read(file, "fuzz\\model.mdl");
    } catch (const VarnelEngine::FileError&) {
        return false;
    }
    using Layout = VarnelEngine::ModelFile::Layout;
    Require(model.frameCount >= 1);
    for (std::uint32_t index : model.indices) {
        Require(index < model.vertexCount);
    }
    // Only the frames layout stores one vertex block and one box per frame; the other layouts
    // store one. Example: frameCount 3 and vertexCount 10 need 30 vertices under kFrames, but 10
    // otherwise.
    const std::size_t frames = model.layout == Layout::kFrames ? model.frameCount : 1;
    Require(model.vertices.size() == frames * model.vertexCount);
    Require(model.boxes.size() == frames);
    if (model.layout == Layout::kSkinned) {
        Require(model.skinVertices.size() == model.vertexCount);
        // Ten values per bone per frame: 2 frames and 3 bones need 60 keys.
        Require(model.boneKeys.size() == std::size_t(model.frameCount) * model.bones.size() * 10);
        for (const auto& skin : model.skinVertices) {
            // Each influence below the count must name an existing bone, and there are at most
            // four of them.
            Require(skin.influenceCount <= 4);
            for (unsigned k = 0; k < skin.influenceCount; ++k) {
                Require(skin.influences[k].bone < model.bones.size());
            }
        }
    } else {
        Require((model.flags & VarnelEngine::ModelFlags::kSkeletal) == 0);
    }
    if (model.layout == Layout::kStatic) {
        Require((model.flags & VarnelEngine::ModelFlags::kAnimated) == 0);
    }
    return true;
}

inline bool DecodeParticleSystem(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return false;
    }
    VarnelEngine::FileBinary file(data, nullptr, "fuzz\\system.psf", false, false, true,
                                  static_cast<int>(size));
    try {
        const auto p = VarnelEngine::ParticleSystemFile::Read(file, "fuzz\\system.psf");
        Require(p.maxParticles <= VarnelEngine::ParticleSystemFile::kMaxParticles);
        Require(p.period > 0);
    } catch (const VarnelEngine::FileError&) {
        return false;
    }
    return true;
}

}  // namespace DewdropFuzz
