/*
 * Holds the shared state of the sound readers, and picks a reader for each file. Open chooses a
 * reader by the file's extension. It catches and logs any Error that a reader's constructor
 * throws, and falls back to the empty reader, so the caller always gets a reader it can use.
 * ChooseFile settles between WAV and Ogg only by whether the WAV exists.
 */
#include "engine/sound/SoundFileReader.h"

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/sound/SoundFileReaderEMP.h"
#include "engine/sound/SoundFileReaderOGG.h"
#include "engine/sound/SoundFileReaderWAV.h"

namespace VarnelEngine {

namespace {
// The log's message kinds include an enumerator named Error.
using EngineError = class Error;
}  // namespace

SoundFileReader::SoundFileReader(FileManager* fileManager, const std::string& fileName,
                                 MessageManager* messageManager)
    : messageManager(messageManager),
      fileManager(fileManager),
      fileName(fileName),
      path(FileManager::MakeDataPath(fileName)) {}

SoundFileReader::~SoundFileReader() = default;

std::string SoundFileReader::LoadError(const std::string& reason) const {
    return "Failed to load \"" + path + "\" sound file - " + reason;
}

std::string SoundFileReader::ChooseFile(const FileManager* fileManager, const std::string& stem) {
    // With no file manager no WAV can be found, so the Ogg name is returned; the Ogg itself is
    // never checked. For "audio\menu\click." this gives "audio\menu\click.wav" when that data file
    // exists, and "audio\menu\click.ogg" otherwise.
    const bool wav = fileManager && fileManager->Exists(FileManager::MakeDataPath(stem + "wav"));
    return stem + (wav ? "wav" : "ogg");
}

std::unique_ptr<SoundFileReader> SoundFileReader::Open(FileManager* fileManager,
                                                       MessageManager* messageManager,
                                                       const std::string& fileName) {
    if (fileName.empty()) {
        return std::make_unique<SoundFileReaderEMP>(fileManager, messageManager);
    }
    std::string lower = ToLower(fileName);
    // The extension starts after the first dot; for example "music.wav" gives "wav".
    std::size_t dot = lower.find('.');
    std::string extension = dot == std::string::npos ? "" : lower.substr(dot + 1);
    try {
        if (extension == "wav") {
            return std::make_unique<SoundFileReaderWAV>(fileManager, fileName, messageManager);
        }
        if (extension == "ogg") {
            return std::make_unique<SoundFileReaderOGG>(fileManager, fileName, messageManager);
        }
        if (messageManager) {
            // This message names the file as given, not its data path.
            messageManager->Error("Failed to load \"" + fileName + "\" sound file - unknown type");
        }
    } catch (const EngineError& error) {
        if (messageManager) {
            messageManager->Error(error.text);
        }
    }
    // Reached after an unknown type or a caught error, and the empty reader needs no file.
    return std::make_unique<SoundFileReaderEMP>(fileManager, messageManager);
}

}  // namespace VarnelEngine
