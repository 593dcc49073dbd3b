/*
 * Builds material descriptors, either from a "VESRF" file or in code for a plain texture. The file
 * constructor opens the file below the data path and hands it to Read, which wraps ReadFields so
 * any FileError is logged and raised again as Error. ReadFields checks size, magic and version,
 * reads blending and colours, then validates each stage before AddStage stores it. Texture names
 * are lowercased and placed beside the descriptor when they have no folder, and both building
 * paths end with UpdateNameChecksum, the key the shader manager files users under.
 */
#include "engine/render/ShaderDescriptor.h"

#include <cmath>
#include <cstring>

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"

namespace VarnelEngine {

namespace {

// The log's message kinds hide the exception's name inside the namespace.
using EngineError = class Error;

std::string IncorrectFormat(const std::string& name) {
    return "Incorrect \"" + name + "\" file format";
}

// A texture name without a folder lives beside the descriptor.
std::string ResolveTexture(const std::string& texture, const std::string& descriptorName) {
    // Example: ("Fire.TGA", "fx\\torch") gives "fx\\fire.tga"; a name that already has a folder is
    // only lowercased.
    if (texture.empty() || texture.find('\\') != std::string::npos) {
        return ToLower(texture);
    }
    const std::size_t slash = descriptorName.rfind('\\');
    if (slash == std::string::npos) {
        return ToLower(texture);
    }
    return ToLower(descriptorName.substr(0, slash) + "\\" + texture);
}

}  // namespace

ShaderDescriptor::ShaderDescriptor() {
    // Three colours white and the fourth black, all fully opaque.
    colours[0] = colours[1] = colours[2] = Color(1, 1, 1, 1);
    colours[3] = Color(0, 0, 0, 1);
}

ShaderDescriptor::ShaderDescriptor(FileManager& fileManager, const std::string& name,
                                   MessageManager* log)
    : ShaderDescriptor() {
    std::unique_ptr<FileBinary> file;
    try {
        file = fileManager.OpenBinary(FileManager::MakeDataPath(name), false, true);
    } catch (const FileError& error) {
        if (log) {
            log->Error(error.text);
        }
        throw EngineError(error.text);
    }
    Read(*file, name, log);
}

ShaderDescriptor ShaderDescriptor::MakeTextureDescriptor(const std::string& colourName,
                                                         const std::string& opacityName) {
    ShaderDescriptor descriptor;
    // Any opacity name turns blending on, "32bit" included.
    const bool blended = !opacityName.empty();
    descriptor.flags = blended ? 1 : 0;
    descriptor.srcBlend = blended ? 4 : 0;
    descriptor.dstBlend = blended ? 5 : 0;
    if (!colourName.empty()) {
        Stage stage;
        // The stage takes the descriptor's flags, so a blended descriptor's stage also has bit 0,
        // mip-mapping, set.
        stage.stageFlags = descriptor.flags;
        stage.kind = kSingle;
        stage.addressU = stage.addressV = 0;
        stage.colourTexture = colourName;
        // With "32bit" the stage has no opacity name, so the shader loads the colour picture
        // without a separate opacity picture while the descriptor stays blended.
        stage.opacityTexture = opacityName == "32bit" ? std::string() : opacityName;
        descriptor.stages[0] = stage;
        descriptor.stageCount = 1;
    }
    // Keeps nameChecksum in step with the stage names just set.
    descriptor.UpdateNameChecksum();
    return descriptor;
}

void ShaderDescriptor::Read(FileBinary& file, const std::string& name, MessageManager* log) {
    try {
        ReadFields(file, name, log);
    } catch (const FileError& error) {
        if (log) {
            log->Error(error.text);
        }
        throw EngineError(error.text);
    }
}

void ShaderDescriptor::ReadFields(FileBinary& file, const std::string& name, MessageManager* log) {
    *this = ShaderDescriptor();
    const std::uint32_t storedSize = file.ReadValue<std::uint32_t>();
    char magic[5];
    file.Read(5, magic);
    // The first field must equal the file's whole size, which refuses truncated or padded files.
    if (std::memcmp(magic, "VESRF", 5) != 0 || storedSize != std::uint32_t(file.GetSize())) {
        throw FileError(IncorrectFormat(name));
    }
    // Only this exact version is accepted; there is no conversion of older files.
    if (file.ReadValue<std::uint32_t>() != kVersion) {
        throw FileError("Incorrect \"" + name + "\" format version, current is " +
                        std::to_string(kVersion));
    }
    flags = file.ReadValue<std::uint32_t>();
    for (Color& colour : colours) {
        colour.r = file.ReadValue<float>();
        colour.g = file.ReadValue<float>();
        colour.b = file.ReadValue<float>();
        colour.a = file.ReadValue<float>();
    }
    value1 = file.ReadValue<float>();
    value2 = file.ReadValue<std::uint32_t>();
    srcBlend = file.ReadValue<std::uint32_t>();
    dstBlend = file.ReadValue<std::uint32_t>();
    const std::uint32_t count = file.ReadValue<std::uint32_t>();
    // A damaged file must not end the program: too many stages is a format error here, while
    // adding a third stage in code stays fatal.
    if (count > kMaxStages) {
        throw FileError(IncorrectFormat(name));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        Stage stage;
        stage.stageFlags = file.ReadValue<std::uint32_t>();
        stage.kind = file.ReadValue<std::uint32_t>();
        // Kinds above kBothSequences (4) are refused.
        if (stage.kind > kBothSequences) {
            throw FileError(IncorrectFormat(name));
        }
        // Only animated kinds store a frame count and speed; a single picture keeps frameCount 0.
        if (stage.kind != kSingle) {
            stage.frameCount = file.ReadValue<std::uint32_t>();
            stage.framesPerSecond = file.ReadValue<float>();
            // A damaged count or speed would stall or break the animation. A speed of 0 is a
            // sheet whose cell is chosen by its owner.
            if (stage.frameCount > kMaxFrames || !std::isfinite(stage.framesPerSecond) ||
                stage.framesPerSecond < 0 ||
                (stage.kind != kSpriteSheet && stage.frameCount == 0)) {
                throw FileError(IncorrectFormat(name));
            }
        }
        if (stage.kind == kSpriteSheet) {
            stage.columns = file.ReadValue<std::uint32_t>();
            stage.rows = file.ReadValue<std::uint32_t>();
            // The grid must hold every frame: 4 columns by 2 rows allow at most 8 frames, so
            // frameCount 9 is refused.
            if (stage.columns == 0 || stage.rows == 0 || stage.columns > kMaxFrames ||
                stage.rows > kMaxFrames ||
                std::uint64_t(stage.columns) * stage.rows < stage.frameCount) {
                throw FileError(IncorrectFormat(name));
            }
        }
        std::string colour, opacity;
        file.ReadString(colour);
        file.ReadString(opacity);
        stage.colourTexture = ResolveTexture(colour, name);
        stage.opacityTexture = ResolveTexture(opacity, name);
        stage.addressU = file.ReadValue<std::uint32_t>();
        stage.addressV = file.ReadValue<std::uint32_t>();
        stage.scaleU = file.ReadValue<float>();
        stage.scaleV = file.ReadValue<float>();
        stage.offsetU = file.ReadValue<float>();
        stage.offsetV = file.ReadValue<float>();
        // count was checked against kMaxStages and stageCount reset above, so the fatal branch of
        // AddStage is not reached from a file.
        AddStage(stage, log);
    }
    UpdateNameChecksum();
}

// Code that adds stages by hand beyond two reaches the fatal branch.
void ShaderDescriptor::AddStage(const Stage& stage, MessageManager* log) {
    if (stageCount >= kMaxStages) {
        const std::string text = "Shader Stages: buffer is overflowed";
        if (log) {
            log->Fatal(text);
        }
        throw FatalError(text);
    }
    stages[stageCount] = stage;
    if (stages[stageCount].kind == kSingle) {
        // A single picture has frameCount 0, so a random-phase clock in ShaderUser starts at 0 for
        // it.
        stages[stageCount].frameCount = 0;
    }
    ++stageCount;
}

// A plain byte sum of both names of every stage: "ab" and "ba" sum alike, so equal checksums only
// mark candidates that SharesTextures must still confirm.
void ShaderDescriptor::UpdateNameChecksum() {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < stageCount; ++i) {
        for (const std::string* text : {&stages[i].colourTexture, &stages[i].opacityTexture}) {
            for (unsigned char c : *text) {
                sum += c;
            }
        }
    }
    nameChecksum = sum;
}

}  // namespace VarnelEngine
