#include "engine/sound/SoundFileReader.h"

#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/sound/SoundFileReaderEMP.h"

namespace VarnelEngine {

SoundFileReader::SoundFileReader(FileManager* fileManager, const std::string& fileName,
                                 MessageManager* messageManager)
    : messageManager(messageManager), fileManager(fileManager), fileName(fileName) {}

SoundFileReader::~SoundFileReader() = default;

std::string SoundFileReader::LoadError(const std::string& reason) const {
    return "Failed to load \"" + path + "\" sound file - " + reason;
}

std::unique_ptr<SoundFileReader> SoundFileReader::Open(FileManager* fileManager,
                                                       MessageManager* messageManager,
                                                       const std::string& fileName) {
    if (fileName.empty()) {
        return std::make_unique<SoundFileReaderEMP>(fileManager, messageManager);
    }
    std::string lower = ToLower(fileName);
    std::size_t dot = lower.find('.');
    std::string extension = dot == std::string::npos ? "" : lower.substr(dot + 1);
    if (messageManager) {
        messageManager->Error("Failed to load \"" + fileName + "\" sound file - unknown type");
    }
    return std::make_unique<SoundFileReaderEMP>(fileManager, messageManager);
}

}  // namespace VarnelEngine
