/*
 * Backend-neutral part of the sound device: it keeps the listener's position and orientation in
 * engine coordinates and chooses where sample files are read from. Backends override the listener
 * setters to also reach their device, and they call these base versions so the stored copy stays
 * current.
 */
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
    // Goes through the virtual file-name overload, so the backend builds the new sound.
    return CreateSound(sound.GetFileName());
}

void SoundSystem::SetListenerPosition(const Vector3& position) {
    listenerPosition = position;
}

void SoundSystem::SetListenerOrientation(const Vector3& front, const Vector3& top) {
    listenerFront = front;
    listenerTop = top;
}

void SoundSystem::ResetListener() {
    SetListenerPosition(Vector3(0, 0, 0));
    SetListenerOrientation(Vector3(0, 0, -1), Vector3(0, 1, 0));
}

std::unique_ptr<SoundFileReader> SoundSystem::OpenReader(const std::string& fileName) {
    if (readerFactory) {
        // A factory that returns nullptr for a name falls back to the file manager's reader, so a
        // test can replace only some files.
        if (auto reader = readerFactory(fileName)) {
            return reader;
        }
    }
    return SoundFileReader::Open(fileManager, messageManager, fileName);
}

}  // namespace VarnelEngine
