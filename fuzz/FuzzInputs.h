#pragma once

// One decoding pass per input, shared by the fuzz targets and the unit test that replays
// their corpora: whatever the bytes, these must return without crashing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/FileBinary.h"
#include "engine/kernel/Error.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderDescriptor.h"

namespace DewdropFuzz {

// extension: "bmp", "tga" or "jpg". A picture that decodes is encoded again and read back.
inline bool DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& extension) {
    const std::string name = "fuzz." + extension;
    VarnelEngine::Image image;
    if (!image.LoadFromMemory(data, size, name, nullptr)) {
        return false;
    }
    std::vector<std::uint8_t> encoded;
    if (image.SaveToMemory(name, encoded)) {
        VarnelEngine::Image again;
        again.LoadFromMemory(encoded.data(), encoded.size(), name, nullptr);
    }
    return true;
}

inline bool DecodeShaderDescriptor(const std::uint8_t* data, std::size_t size) {
    if (size > 1u << 20) {
        return false;
    }
    VarnelEngine::FileBinary file(data, nullptr, "fuzz\\shader.srf", false, false, true,
                                  static_cast<int>(size));
    VarnelEngine::ShaderDescriptor descriptor;
    try {
        descriptor.Read(file, "fuzz\\shader.srf", nullptr);
    } catch (const VarnelEngine::FatalError&) {
        return false;
    } catch (const VarnelEngine::FileError&) {
        return false;
    } catch (...) {
        // The descriptor reader raises the engine's plain Error after logging.
        return false;
    }
    return true;
}

}  // namespace DewdropFuzz
