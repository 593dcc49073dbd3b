/*
 * Parses a model file into a checked ModelFile and throws FileError on any inconsistency. A local
 * Reader wraps the FileBinary: it pulls typed values and, through Need, checks that a count times
 * a per-item size fits in the unread bytes before any vector is sized for it. Read walks the file
 * in a fixed order: header, animation values, bones and bone keys, indices, one of three vertex
 * layouts chosen by flag bits, then bounding boxes. At the end it trims the flags and animation
 * data so they agree with the layout that was read.
 */
#include "engine/render/ModelFile.h"

#include <cstring>

#include "engine/files/FileBinary.h"
#include "engine/kernel/Error.h"

namespace VarnelEngine {

namespace {

// Reads little-endian values and refuses any count that the bytes left cannot hold, before
// anything is allocated for it.
class Reader {
public:
    Reader(FileBinary& file, const std::string& name) : file(file), name(name) {}

    template <typename T>
    T Get() {
        return file.ReadValue<T>();
    }
    Vector3 GetVector() {
        Vector3 v;
        v.x = Get<float>();
        v.y = Get<float>();
        v.z = Get<float>();
        return v;
    }
    BoundingBox GetBox() {
        Vector3 min = GetVector();
        Vector3 max = GetVector();
        return BoundingBox(min, max);
    }
    // Bytes from the current position to the end of the file. Need compares against this value.
    std::uint64_t Left() const {
        return static_cast<std::uint64_t>(file.GetSize() - file.GetPosition());
    }
    // count × bytesEach must fit in what is left (64-bit products cannot overflow here:
    // both factors are below 2^32 and bytesEach is small or another 32-bit count).
    void Need(std::uint64_t count, std::uint64_t bytesEach) const {
        // Dividing Left instead of multiplying count keeps the test exact. A bytesEach of zero
        // skips the check.
        if (bytesEach != 0 && count > Left() / bytesEach) {
            Fail();
        }
    }
    // Every structural failure gives the same format text. Only a wrong version gets its own
    // message.
    [[noreturn]] void Fail() const { throw FileError(ModelFile::FormatErrorText(name)); }

private:
    FileBinary& file;
    // Held by reference, so a Reader must not outlive the name passed to Read.
    const std::string& name;
};

}  // namespace

std::string ModelFile::FormatErrorText(const std::string& name) {
    return "Incorrect \"" + name + "\" file format";
}

std::string ModelFile::VersionErrorText(const std::string& name) {
    return "Incorrect \"" + name + "\" format version, current is " + std::to_string(kVersion);
}

ModelFile ModelFile::Read(FileBinary& file, const std::string& name) {
    Reader in(file, name);
    ModelFile model;

    // 13 bytes is the smallest header: a 4-byte stored size, the 5-byte magic and a 4-byte
    // version.
    if (file.GetSize() < 13) {
        in.Fail();
    }
    const auto storedSize = in.Get<std::uint32_t>();
    char magic[5];
    file.Read(5, magic);
    if (std::memcmp(magic, "VEMLF", 5) != 0 ||
        storedSize != static_cast<std::uint32_t>(file.GetSize())) {
        in.Fail();
    }
    if (in.Get<std::uint32_t>() != kVersion) {
        throw FileError(VersionErrorText(name));
    }

    const auto fileFlags = in.Get<std::uint32_t>();
    model.flags = fileFlags;
    if (fileFlags & ModelFlags::kAnimated) {
        model.frameCount = in.Get<std::uint32_t>();
        model.framesPerSecond = in.Get<float>();
        // Zero frames would leave the per-frame vertices and boxes empty.
        if (model.frameCount == 0) {
            in.Fail();
        }
    }

    std::uint16_t boneCount = 0;
    if (fileFlags & ModelFlags::kSkeletal) {
        boneCount = in.Get<std::uint16_t>();
        // flag, name length, box, two values: at least 30 bytes per bone.
        in.Need(boneCount, 30);
        model.bones.resize(boneCount);
        for (Bone& bone : model.bones) {
            bone.flag = in.Get<std::uint8_t>();
            file.ReadString(bone.name);
            bone.box = in.GetBox();
            bone.value1 = in.Get<std::uint16_t>();
            bone.value2 = in.Get<std::uint16_t>();
        }
        // One key per frame per bone. For example, 2 frames × 3 bones gives 6 keys, which is 60
        // floats or 240 bytes.
        const std::uint64_t keyCount = std::uint64_t(model.frameCount) * boneCount;
        in.Need(keyCount, kBoneKeyFloats * 4);
        model.boneKeys.resize(keyCount * kBoneKeyFloats);
        file.Read(static_cast<int>(model.boneKeys.size() * 4), model.boneKeys.data());
    }

    const auto indexCount = in.Get<std::uint32_t>();
    model.vertexCount = in.Get<std::uint32_t>();
    // From 65536 indices up, each index is stored in 4 bytes, and below that in 2. For example, 36
    // indices take 72 bytes.
    const bool wide = indexCount >= 65536;
    in.Need(indexCount, wide ? 4 : 2);
    model.indices.resize(indexCount);
    if (wide) {
        file.Read(static_cast<int>(indexCount * 4), model.indices.data());
    } else {
        std::vector<std::uint16_t> narrow(indexCount);
        file.Read(static_cast<int>(indexCount * 2), narrow.data());
        // Narrow indices are widened so indices always holds 32-bit values.
        model.indices.assign(narrow.begin(), narrow.end());
    }
    // With a vertexCount of zero any index fails, but an empty index list passes.
    for (std::uint32_t index : model.indices) {
        if (index >= model.vertexCount) {
            in.Fail();
        }
    }

    auto readVertex = [&in](FrameVertex& v) {
        v.u = in.Get<float>();
        v.v = in.Get<float>();
        v.normal = in.GetVector();
        v.position = in.GetVector();
    };
    // When several layout bits are set, kStatic wins over kFrameAnimation, which wins over
    // kSkeletal.
    if (fileFlags & ModelFlags::kStatic) {
        model.layout = Layout::kStatic;
        // 32 bytes per vertex: two texture floats plus two three-float vectors, as readVertex
        // reads them.
        in.Need(model.vertexCount, 32);
        model.vertices.resize(model.vertexCount);
        for (FrameVertex& v : model.vertices) {
            readVertex(v);
        }
    } else if (fileFlags & ModelFlags::kFrameAnimation) {
        model.layout = Layout::kFrames;
        // For example, 10 frames × 100 vertices gives 1000 vertices, or 32000 bytes.
        const std::uint64_t total = std::uint64_t(model.frameCount) * model.vertexCount;
        in.Need(total, 32);
        model.vertices.resize(total);
        for (FrameVertex& v : model.vertices) {
            readVertex(v);
        }
    } else if (fileFlags & ModelFlags::kSkeletal) {
        model.layout = Layout::kSkinned;
        // u, v and the influence count: at least 10 bytes per vertex.
        in.Need(model.vertexCount, 10);
        model.vertices.resize(model.vertexCount);
        model.skinVertices.resize(model.vertexCount);
        for (std::uint32_t i = 0; i < model.vertexCount; ++i) {
            model.vertices[i].u = in.Get<float>();
            model.vertices[i].v = in.Get<float>();
            SkinVertex& skin = model.skinVertices[i];
            skin.influenceCount = in.Get<std::uint16_t>();
            // SkinVertex has room for only four influences.
            if (skin.influenceCount > 4) {
                in.Fail();
            }
            for (unsigned k = 0; k < skin.influenceCount; ++k) {
                SkinInfluence& influence = skin.influences[k];
                influence.bone = in.Get<std::uint16_t>();
                if (influence.bone >= boneCount) {
                    in.Fail();
                }
                influence.weight = in.Get<float>();
                influence.normal = in.GetVector();
                influence.position = in.GetVector();
            }
        }
    } else {
        // No vertex layout at all: nothing could be drawn from it.
        in.Fail();
    }

    // 24 bytes per box, which is two vectors of three floats.
    const std::uint32_t boxCount = (fileFlags & ModelFlags::kFrameAnimation) ? model.frameCount : 1;
    in.Need(boxCount, 24);
    model.boxes.resize(boxCount);
    for (BoundingBox& box : model.boxes) {
        box = in.GetBox();
    }

    // The animation follows the data actually read.
    if (model.layout == Layout::kStatic) {
        // A static layout drops the animation bits and any bones read under kSkeletal, and leaves
        // exactly one frame and one box.
        model.flags &= ~ModelFlags::kAnimated;
        model.frameCount = 1;
        model.boneKeys.clear();
        model.bones.clear();
        if (model.boxes.size() > 1) {
            model.boxes.resize(1);
        }
    } else if (model.layout == Layout::kFrames) {
        // Frame animation keeps kFrameAnimation but drops the bone data. A skinned layout keeps
        // everything.
        model.flags &= ~ModelFlags::kSkeletal;
        model.boneKeys.clear();
        model.bones.clear();
    }
    return model;
}

}  // namespace VarnelEngine
