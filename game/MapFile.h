#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace VarnelEngine {
class FileManager;
}  // namespace VarnelEngine

namespace Dewdrop {

// One mark of the stage map as stored, plus the level it stands for.
struct MapMarkRecord {
    enum Kind : std::uint32_t { Start = 0, Finish = 1, CheckPoint = 2, Path = 3 };

    std::uint32_t kind = Path;
    // Row-major, translation at 3, 7, 11; absolute GUI coordinates.
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    unsigned stage = 0;
    unsigned level = 0;
};

// The "PHGMF" stage map: a count, then 68-byte records of a kind and a 4 x 4 matrix. Parsing
// works on bytes so that the reader does not care where the file came from.
class MapFile {
public:
    static constexpr const char* kMagic = "PHGMF";
    static constexpr std::uint32_t kVersion = 100;
    static constexpr std::size_t kHeaderSize = 13;
    static constexpr std::size_t kRecordSize = 68;
    static constexpr const char* kFileName = "data\\ui\\menus\\map\\map.gmf";

    // Throws FileError for a wrong header, a short file, an unknown kind or a matrix that is
    // not finite. Each mark gets its level: a check point opens the next stage.
    static std::vector<MapMarkRecord> Parse(const std::vector<std::uint8_t>& bytes,
                                            const std::string& path);
    // Reads the file through the file manager (packs included).
    static std::vector<MapMarkRecord> Load(VarnelEngine::FileManager& files,
                                           const std::string& path = kFileName);
    // The mark's model below "ui\menus\map\models\"; a path mark has its own look while it
    // is the current level.
    static std::string ModelName(std::uint32_t kind, bool current);
};

}  // namespace Dewdrop
