#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace VarnelEngine {
class FileManager;
class MessageManager;
}  // namespace VarnelEngine

namespace Dewdrop {

// One 66-byte cell record of a board layout file, as stored.
struct CellRecord {
    std::int32_t type = 0;
    bool closed = false;
    bool blocked = false;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::array<float, 3> position{};
    std::array<float, 4> rotation{};  // carried, never interpreted
    std::array<float, 3> offset{};
    std::array<float, 3> trailing{};  // carried, never interpreted
};

struct BoardLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<CellRecord> cells;
};

// The "PHBLF" board layout format. Parsing works on bytes so that the reader does not care
// where the file came from (disk, pack or memory).
class BoardFile {
public:
    static constexpr const char* kMagic = "PHBLF";
    static constexpr std::uint32_t kVersion = 103;
    static constexpr std::size_t kHeaderSize = 25;
    static constexpr std::size_t kRecordSize = 66;

    // Throws FileError for a wrong header, a short file or a board without cells. Record
    // types outside 0..2 are clamped with a warning through log (may be null).
    static BoardLayout Parse(const std::vector<std::uint8_t>& bytes, const std::string& path,
                             VarnelEngine::MessageManager* log);
    static std::vector<std::uint8_t> Write(const BoardLayout& layout);
    // Boards are small; anything larger or farther out is a damaged file.
    static constexpr std::uint32_t kMaxSide = 1024;
    static constexpr float kMaxCoordinate = 1.0e4f;

    // Throws FileError naming the file for a board the game cannot show or play: no size,
    // cells outside it, non-finite or shared positions, or no exchange possible at all.
    static void Validate(const BoardLayout& layout, const std::string& path);
    // Reads "data\boards\" + name + ".blf" through the file manager (packs included) and
    // validates it.
    static BoardLayout Load(VarnelEngine::FileManager& files, const std::string& boardName,
                            VarnelEngine::MessageManager* log);
};

}  // namespace Dewdrop
