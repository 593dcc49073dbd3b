#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/SoundRequest.h"

namespace VarnelEngine {

class FileManager;
class MessageManager;
class Sound;
class SoundBufferManager;
class SoundSystem;

// Owns every sound; starts, pauses and stops them at once or from a queue worked off once
// per frame, after the frame's game and GUI code.
class SoundManager {
public:
    SoundManager(FileManager* fileManager, SoundSystem* soundSystem,
                 MessageManager* messageManager);
    ~SoundManager();

    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // A missing or broken file gives a silent sound, never an error.
    Sound* CreateSound(const std::string& fileName);
    // Also drops the requests still waiting for the sound.
    void DestroySound(Sound* sound);
    bool Play(Sound* sound, bool immediate);
    void QueueRequest(int kind, Sound* sound);
    // In the order their ids were handed out.
    std::vector<Sound*> GetSounds() const;
    std::size_t GetSoundCount() const { return usedIds.size(); }
    // processRequests false keeps the queue (streams still refill).
    void Update(bool processRequests);

    SoundSystem* GetSoundSystem() const { return soundSystem; }
    SoundBufferManager* GetBufferManager() const { return bufferManager.get(); }
    // The id a sound was stored under, or -1.
    int GetId(const Sound* sound) const;

private:
    MessageManager* messageManager;
    FileManager* fileManager;
    SoundSystem* soundSystem;
    std::unique_ptr<SoundBufferManager> bufferManager;
    std::deque<unsigned> freeIds;
    unsigned nextId = 0;
    std::vector<unsigned> usedIds;
    std::vector<std::unique_ptr<Sound>> soundsById;
    std::vector<SoundRequest> requests;
};

}  // namespace VarnelEngine
