/*
 * Reads and writes the binary board layout and checks a loaded layout before play. Load pulls the
 * whole file into memory, Parse decodes the header and the cell records through a bounds-checked
 * little-endian reader, and Validate refuses layouts whose size, cells or free neighbours make
 * them unplayable. Write emits the fields in the same order Parse reads them: total size, magic,
 * version, width, height, cell count, then one fixed-size record per cell. Every failure is thrown
 * as a FileError that names the path.
 */
#include "game/BoardFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"

namespace Dewdrop {

using VarnelEngine::FileError;

namespace {

// Sequential cursor over the byte vector; it keeps references, so the vector and the path must
// outlive it, and any read that would run past the end throws instead of copying.
class ByteReader {
public:
    ByteReader(const std::vector<std::uint8_t>& bytes, const std::string& path)
        : bytes(bytes), path(path) {}

    void Read(void* out, std::size_t count) {
        if (position + count > bytes.size()) {
            throw FileError("Failed to read " + std::to_string(count) + " bytes from \"" + path +
                            "\" file");
        }
        std::memcpy(out, bytes.data() + position, count);
        position += count;
    }
    // Assembles the value little-endian whatever the host order, so bytes 01 00 00 00 give 1.
    std::uint32_t U32() {
        std::uint8_t b[4];
        Read(b, 4);
        return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
               std::uint32_t(b[3]) << 24;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint8_t U8() {
        std::uint8_t b;
        Read(&b, 1);
        return b;
    }
    // Reinterprets the 32 bits as a float through memcpy, the counterpart of PutF32.
    float F32() {
        std::uint32_t u = U32();
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }

private:
    const std::vector<std::uint8_t>& bytes;
    const std::string& path;
    std::size_t position = 0;
};

// Writes the least significant byte first, mirroring U32.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutF32(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    PutU32(out, u);
}

}  // namespace

BoardLayout BoardFile::Parse(const std::vector<std::uint8_t>& bytes, const std::string& path,
                             VarnelEngine::MessageManager* log) {
    ByteReader in(bytes, path);
    const std::string formatError = "Incorrect + \"" + path + "\" file format";
    // 13 bytes are the 4-byte size, the 5-byte magic and the 4-byte version, so shorter input is
    // reported as a format error rather than as a failed read.
    if (bytes.size() < 13)
        throw FileError(formatError);
    std::uint32_t storedSize = in.U32();
    char magic[5];
    in.Read(magic, 5);
    // The stored size must equal the real byte count, so truncated or padded files are refused
    // here.
    if (std::memcmp(magic, kMagic, 5) != 0 || storedSize != bytes.size()) {
        throw FileError(formatError);
    }
    std::uint32_t version = in.U32();
    if (version != kVersion) {
        throw FileError("Incorrect \"" + path + "\" format version (" + std::to_string(version) +
                        "), current is " + std::to_string(kVersion));
    }

    BoardLayout layout;
    layout.width = in.U32();
    layout.height = in.U32();
    std::uint32_t count = in.U32();
    // The count is untrusted: check it against what the file holds before reserving anything.
    std::uint64_t needed = std::uint64_t(count) * kRecordSize;
    // The product is taken in 64 bits so that a huge count cannot wrap, and the min keeps the
    // subtraction from underflowing when the file is shorter than the header.
    if (needed > bytes.size() - std::min(bytes.size(), kHeaderSize)) {
        throw FileError("Failed to read " + std::to_string(needed) + " bytes from \"" + path +
                        "\" file");
    }
    // Runs after the size check, so an empty board is refused before any record is read.
    if (count == 0)
        throw FileError("Board \"" + path + "\" has no cells");

    layout.cells.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CellRecord& r = layout.cells[i];
        r.type = in.I32();
        // Out-of-range types are clamped to the nearer end rather than rejected: -3 becomes 0 and
        // 7 becomes 2, with a warning only when a log is given.
        if (r.type < 0 || r.type > 2) {
            std::int32_t clamped = r.type < 0 ? 0 : 2;
            if (log) {
                log->Warning("Board \"" + path + "\": cell " + std::to_string(i) + " has type " +
                             std::to_string(r.type) + ", using " + std::to_string(clamped));
            }
            r.type = clamped;
        }
        r.closed = in.U8() != 0;
        r.blocked = in.U8() != 0;
        r.x = in.U32();
        r.y = in.U32();
        for (float& f : r.position)
            f = in.F32();
        for (float& f : r.rotation)
            f = in.F32();
        for (float& f : r.offset)
            f = in.F32();
        for (float& f : r.trailing)
            f = in.F32();
    }
    return layout;
}

std::vector<std::uint8_t> BoardFile::Write(const BoardLayout& layout) {
    std::vector<std::uint8_t> out;
    // The total size is the first field written, so it is computed before anything else; reserving
    // it avoids regrowth.
    std::uint32_t size =
        static_cast<std::uint32_t>(kHeaderSize + kRecordSize * layout.cells.size());
    out.reserve(size);
    PutU32(out, size);
    for (int i = 0; i < 5; ++i)
        out.push_back(static_cast<std::uint8_t>(kMagic[i]));
    PutU32(out, kVersion);
    PutU32(out, layout.width);
    PutU32(out, layout.height);
    PutU32(out, static_cast<std::uint32_t>(layout.cells.size()));
    for (const CellRecord& r : layout.cells) {
        PutU32(out, static_cast<std::uint32_t>(r.type));
        out.push_back(r.closed ? 1 : 0);
        out.push_back(r.blocked ? 1 : 0);
        PutU32(out, r.x);
        PutU32(out, r.y);
        for (float f : r.position)
            PutF32(out, f);
        for (float f : r.rotation)
            PutF32(out, f);
        for (float f : r.offset)
            PutF32(out, f);
        for (float f : r.trailing)
            PutF32(out, f);
    }
    return out;
}

namespace {

// Neighbour offsets, in the board's direction order.
constexpr int kDirX[6] = {0, 1, 1, 0, -1, -1};
// The x steps are 0 or ±1 and the y steps ±1 or ±2: a neighbour in the same column lies two rows
// away, one in an adjacent column one row away.
constexpr int kDirY[6] = {2, 1, -1, -2, -1, 1};

// Rejects NaN and infinity as well as any component beyond kMaxCoordinate.
bool Finite(const std::array<float, 3>& v) {
    for (float f : v) {
        if (!std::isfinite(f) || std::fabs(f) > BoardFile::kMaxCoordinate) {
            return false;
        }
    }
    return true;
}

// Returns the first problem as text, or an empty string; cells clash when they share grid
// coordinates or an exactly equal world position.
std::string CheckCells(const BoardLayout& layout) {
    std::set<std::pair<std::uint32_t, std::uint32_t>> grid;
    std::set<std::array<float, 3>> positions;
    for (std::size_t i = 0; i < layout.cells.size(); ++i) {
        const CellRecord& r = layout.cells[i];
        const std::string cell = "cell " + std::to_string(i);
        if (r.x >= layout.width || r.y >= layout.height) {
            return cell + " lies outside the board";
        }
        if (!Finite(r.position) || !Finite(r.offset)) {
            return cell + " has an incorrect position";
        }
        if (!grid.insert({r.x, r.y}).second || !positions.insert(r.position).second) {
            return cell + " shares its position with another cell";
        }
    }
    return {};
}

bool Free(const CellRecord& r) {
    return !r.closed && !r.blocked;
}

// Coordinates are widened to signed 64 bits so that a -1 step from x or y of 0 gives a negative
// key instead of wrapping; returns at the first pair of free neighbours found.
bool HasPossibleExchange(const BoardLayout& layout) {
    std::set<std::pair<std::int64_t, std::int64_t>> free;
    for (const CellRecord& r : layout.cells) {
        if (Free(r)) {
            free.insert({r.x, r.y});
        }
    }
    for (const auto& [x, y] : free) {
        for (int d = 0; d < 6; ++d) {
            if (free.count({x + kDirX[d], y + kDirY[d]})) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// The checks run in order and only the first problem is reported; CheckCells runs only once width
// and height are known to be valid, since its bounds test uses them.
void BoardFile::Validate(const BoardLayout& layout, const std::string& path) {
    std::string problem;
    if (layout.width == 0 || layout.height == 0 || layout.width > kMaxSide ||
        layout.height > kMaxSide) {
        problem = "has an incorrect size " + std::to_string(layout.width) + " x " +
                  std::to_string(layout.height);
    } else if (std::string cells = CheckCells(layout); !cells.empty()) {
        problem = cells;
    } else if (!HasPossibleExchange(layout)) {
        problem = "has no two neighbouring cells that are open and free of webs";
    }
    if (!problem.empty()) {
        throw FileError("Board \"" + path + "\" " + problem);
    }
}

BoardLayout BoardFile::Load(VarnelEngine::FileManager& files, const std::string& boardName,
                            VarnelEngine::MessageManager* log) {
    const std::string path = "data\\boards\\" + boardName + ".blf";
    std::unique_ptr<VarnelEngine::FileBinary> file = files.OpenBinary(path, false, true);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->GetSize()));
    // An empty file skips the read and is then refused by Parse as too short.
    if (!bytes.empty())
        file->Read(file->GetSize(), bytes.data());
    BoardLayout layout = Parse(bytes, path, log);
    Validate(layout, path);
    return layout;
}

}  // namespace Dewdrop
