#include "engine/sound/SoundSystem.h"

#include "engine/sound/Sound.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundFileReader.h"

namespace VarnelEngine {

SoundSystem::SoundSystem(MessageManager* messageManager, FileManager* fileManager, Config* config,
                         Window* window, bool use3D)
    : messageManager(messageManager),
      fileManager(fileManager),
      config(config),
      use3D(use3D),
      window(window) {}

SoundSystem::~SoundSystem() = default;

std::unique_ptr<Sound> SoundSystem::CreateSound(const Sound& sound) {
    return CreateSound(sound.GetFileName());
}

void SoundSystem::SetListenerPosition(float x, float y, float z) {
    listenerPosition[0] = x;
    listenerPosition[1] = y;
    listenerPosition[2] = z;
}

void SoundSystem::SetListenerOrientation(float frontX, float frontY, float frontZ, float topX,
                                         float topY, float topZ) {
    listenerFront[0] = frontX;
    listenerFront[1] = frontY;
    listenerFront[2] = frontZ;
    listenerTop[0] = topX;
    listenerTop[1] = topY;
    listenerTop[2] = topZ;
}

void SoundSystem::ResetListener() {
    SetListenerPosition(0, 0, 0);
    SetListenerOrientation(0, 0, -1, 0, 1, 0);
}

std::unique_ptr<SoundFileReader> SoundSystem::OpenReader(const std::string& fileName) {
    if (readerFactory) {
        if (auto reader = readerFactory(fileName)) {
            return reader;
        }
    }
    return SoundFileReader::Open(fileManager, messageManager, fileName);
}

}  // namespace VarnelEngine
