/*
 * Reads a binary, little-endian list of map marks. The file holds a header (its total size, a
 * magic string and a version), then a record count and fixed-size records, each a kind word and a
 * 4×4 float matrix. Parse checks the header and count against the bytes, rejects unknown kinds and
 * non-finite matrices, and numbers the marks into stages and levels. Load reads the whole file and
 * hands it to Parse, and ModelName picks the model file for a mark's kind.
 */
#include "game/MapFile.h"

#include <cmath>
#include <cstring>

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"

namespace Dewdrop {

using VarnelEngine::FileError;

namespace {

// Builds the value from bytes low-first whatever the host order. The caller must keep at+3 inside
// bytes.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

float F32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t u = U32At(bytes, at);
    float f;
    // memcpy reinterprets the 32 bits as a float.
    std::memcpy(&f, &u, 4);
    return f;
}

}  // namespace

std::vector<MapMarkRecord> MapFile::Parse(const std::vector<std::uint8_t>& bytes,
                                          const std::string& path) {
    const std::string formatError = "Incorrect + \"" + path + "\" file format";
    // The file must at least hold the header and the count word.
    if (bytes.size() < kHeaderSize + 4) {
        throw FileError(formatError);
    }
    // The first word must equal the file's length in bytes; the magic's 5 bytes follow it, and the
    // version is at offset 9.
    if (U32At(bytes, 0) != bytes.size() || std::memcmp(bytes.data() + 4, kMagic, 5) != 0) {
        throw FileError(formatError);
    }
    const std::uint32_t version = U32At(bytes, 9);
    if (version != kVersion) {
        throw FileError("Incorrect \"" + path + "\" format version (" + std::to_string(version) +
                        "), current is " + std::to_string(kVersion));
    }
    const std::uint32_t count = U32At(bytes, kHeaderSize);
    // The count is untrusted: check it against what the file holds before reserving anything.
    const std::uint64_t needed = std::uint64_t(count) * kRecordSize;
    // The 64-bit product cannot wrap, and the check above keeps the subtraction from underflowing.
    if (needed > bytes.size() - kHeaderSize - 4) {
        throw FileError("Failed to read " + std::to_string(needed) + " bytes from \"" + path +
                        "\" file");
    }
    std::vector<MapMarkRecord> marks(count);
    unsigned stage = 0;
    unsigned level = 0;
    std::size_t at = kHeaderSize + 4;
    for (std::uint32_t i = 0; i < count; ++i, at += kRecordSize) {
        MapMarkRecord& mark = marks[i];
        mark.kind = U32At(bytes, at);
        // Kinds above Path are rejected, so every accepted kind is at most Path.
        if (mark.kind > MapMarkRecord::Path) {
            throw FileError("Map \"" + path + "\": mark " + std::to_string(i) +
                            " has unknown kind " + std::to_string(mark.kind));
        }
        for (std::size_t k = 0; k < 16; ++k) {
            // Each record is the kind word followed by 16 floats starting 4 bytes in.
            mark.matrix[k] = F32At(bytes, at + 4 + 4 * k);
            if (!std::isfinite(mark.matrix[k])) {
                throw FileError("Map \"" + path + "\": mark " + std::to_string(i) +
                                " has an invalid matrix");
            }
        }
        // A CheckPoint opens a new stage and is level 0 of it; marks before the first one are
        // stage 0. Example: Start, Path, CheckPoint, Path are numbered (0,0), (0,1), (1,0), (1,1).
        if (mark.kind == MapMarkRecord::CheckPoint) {
            ++stage;
            level = 0;
        }
        mark.stage = stage;
        mark.level = level++;
    }
    return marks;
}

std::vector<MapMarkRecord> MapFile::Load(VarnelEngine::FileManager& files,
                                         const std::string& path) {
    std::unique_ptr<VarnelEngine::FileBinary> file = files.OpenBinary(path, false, true);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->GetSize()));
    if (!bytes.empty()) {
        file->Read(file->GetSize(), bytes.data());
    }
    return Parse(bytes, path);
}

// Path and any other kind not named here get a path model, and current picks between its two
// variants.
std::string MapFile::ModelName(std::uint32_t kind, bool current) {
    switch (kind) {
        case MapMarkRecord::Start:
            return "start.mlf";
        case MapMarkRecord::Finish:
            return "finish.mlf";
        case MapMarkRecord::CheckPoint:
            return "check_point.mlf";
        default:
            return current ? "path_check_point.mlf" : "path.mlf";
    }
}

}  // namespace Dewdrop
