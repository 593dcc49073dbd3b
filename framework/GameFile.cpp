/*
 * Reads and writes the 13-byte header shared by the game layer's save files. OpenForReading
 * rejects a file shorter than the header, then checks the magic and the stored size before the
 * version. A foreign or truncated file therefore reports a format error, not a version error.
 * OpenForWriting leaves a zero size, and Finish must follow the body to patch in the real size and
 * close the file.
 */
#include "framework/GameFile.h"

#include <cstring>

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"

namespace GameFramework {

using VarnelEngine::FileBinary;
using VarnelEngine::FileError;

GameFile::GameFile(VarnelEngine::MessageManager* log, const std::string& magic,
                   std::uint32_t version)
    : log(log), magic(magic), version(version) {}

std::string GameFile::FormatErrorText(const std::string& path) {
    return "Incorrect + \"" + path + "\" file format";
}

std::string GameFile::VersionErrorText(const std::string& path, std::uint32_t found,
                                       std::uint32_t expected) {
    return "Incorrect \"" + path + "\" format version (" + std::to_string(found) +
           "), current is " + std::to_string(expected);
}

std::unique_ptr<FileBinary> GameFile::OpenForReading(const std::string& path) const {
    auto file = std::make_unique<FileBinary>(nullptr, log, path, false, true, false, 0);
    if (file->GetSize() < kHeaderSize) {
        throw FileError(FormatErrorText(path));
    }
    auto storedSize = file->ReadValue<std::uint32_t>();
    // Exactly five bytes are read, compared and written, so the magic string must hold at least
    // five characters.
    char storedMagic[5];
    file->Read(5, storedMagic);
    auto storedVersion = file->ReadValue<std::uint32_t>();
    // A stored size that differs from the actual length catches files cut short or extended after
    // saving.
    if (std::memcmp(storedMagic, magic.data(), 5) != 0 ||
        storedSize != static_cast<std::uint32_t>(file->GetSize())) {
        throw FileError(FormatErrorText(path));
    }
    if (storedVersion != version) {
        throw FileError(VersionErrorText(path, storedVersion, version));
    }
    return file;
}

std::unique_ptr<FileBinary> GameFile::OpenForWriting(const std::string& path) const {
    VarnelEngine::FileManager::CreatePath(path);
    auto file = std::make_unique<FileBinary>(nullptr, log, path, true, false, false, 0);
    file->WriteValue<std::uint32_t>(0);
    file->Write(magic.data(), 5);
    file->WriteValue<std::uint32_t>(version);
    return file;
}

void GameFile::Finish(FileBinary& file) const {
    // The position after the body is the whole length including the header. A 20-byte body gives
    // 33.
    auto size = static_cast<std::uint32_t>(file.GetPosition());
    file.Seek(0, 0);
    file.WriteValue<std::uint32_t>(size);
    file.Close();
}

}  // namespace GameFramework
