#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/files/FileBinary.h"

namespace VarnelEngine {
class MessageManager;
}

namespace GameFramework {

// The versioned layout of the game layer's own save files: total size (u32), a five-letter
// magic and a version (u32), then the body, all little-endian.
class GameFile {
public:
    static constexpr int kHeaderSize = 13;

    GameFile(VarnelEngine::MessageManager* log, const std::string& magic, std::uint32_t version);

    // Opens a disk file and checks its header; the position is then at the body. Throws
    // FileError with the texts the save files are known by.
    std::unique_ptr<VarnelEngine::FileBinary> OpenForReading(const std::string& path) const;
    // Writes the header with a placeholder size. Nothing on disk changes before Finish.
    std::unique_ptr<VarnelEngine::FileBinary> OpenForWriting(const std::string& path) const;
    // Writes the final size into the header and commits the file (throws FileError; the old
    // file then stays intact).
    void Finish(VarnelEngine::FileBinary& file) const;

    const std::string& GetMagic() const { return magic; }
    std::uint32_t GetVersion() const { return version; }

    static std::string FormatErrorText(const std::string& path);
    static std::string VersionErrorText(const std::string& path, std::uint32_t found,
                                        std::uint32_t expected);

private:
    VarnelEngine::MessageManager* log;
    std::string magic;
    std::uint32_t version;
};

}  // namespace GameFramework
