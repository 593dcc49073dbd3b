/*
 * Owns the sounds and gives each one a numeric id. soundsById is indexed by id, usedIds lists the
 * live ids in creation order, and freeIds holds released ids for reuse ahead of new ones. A play
 * that is not immediate waits in requests until an Update that processes them. Each Update then
 * updates every sound, and after that the buffer manager. The constructor hands its buffer manager
 * to the sound system, and the destructor clears that pointer once the sounds and the manager are
 * gone.
 */
#include "engine/sound/SoundManager.h"

#include <algorithm>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundBufferManager.h"
#include "engine/sound/SoundSystem.h"

namespace VarnelEngine {

SoundManager::SoundManager(FileManager* fileManager, SoundSystem* soundSystem,
                           MessageManager* messageManager)
    : messageManager(messageManager),
      fileManager(fileManager),
      soundSystem(soundSystem),
      bufferManager(std::make_unique<SoundBufferManager>(soundSystem)) {
    soundSystem->SetBufferManager(bufferManager.get());
}

SoundManager::~SoundManager() {
    requests.clear();
    freeIds.clear();
    for (unsigned id : usedIds) {
        soundsById[id].reset();
    }
    usedIds.clear();
    soundsById.clear();
    bufferManager.reset();
    soundSystem->SetBufferManager(nullptr);
}

Sound* SoundManager::CreateSound(const std::string& fileName) {
    unsigned id;
    // Freed ids are reused oldest first: after destroying ids 3 and then 1, the next two sounds
    // get 3 and 1.
    if (!freeIds.empty()) {
        id = freeIds.front();
        freeIds.pop_front();
    } else {
        id = nextId++;
    }
    usedIds.push_back(id);
    // The vector grows so that the id can index it.
    if (soundsById.size() <= id) {
        soundsById.resize(id + 1);
    }
    soundsById[id] = soundSystem->CreateSound(fileName);
    return soundsById[id].get();
}

void SoundManager::DestroySound(Sound* sound) {
    if (!sound) {
        return;
    }
    for (auto it = usedIds.begin(); it != usedIds.end(); ++it) {
        if (soundsById[*it].get() == sound) {
            // A request left behind would reach a deleted sound.
            std::erase_if(requests, [sound](const SoundRequest& r) { return r.sound == sound; });
            unsigned id = *it;
            soundsById[id].reset();
            freeIds.push_back(id);
            // Erasing keeps the remaining ids in creation order, which Play relies on when it
            // picks a sound to stop.
            usedIds.erase(it);
            return;
        }
    }
}

int SoundManager::GetId(const Sound* sound) const {
    for (unsigned id : usedIds) {
        if (soundsById[id].get() == sound) {
            return int(id);
        }
    }
    // A null or unknown sound gives -1.
    return -1;
}

bool SoundManager::Play(Sound* sound, bool immediate) {
    if (!sound) {
        return false;
    }
    if (!immediate) {
        // A queued play reports success before anyone knows whether it will get a voice.
        QueueRequest(SoundRequestPlay, sound);
        return true;
    }
    if (sound->Play()) {
        return true;
    }
    // Make room by stopping a voice that will not be missed: never a looping one.
    for (unsigned id : usedIds) {
        Sound* other = soundsById[id].get();
        // The first sound in creation order that is playing or paused and not looping is stopped,
        // and only that one; the play is then tried once more.
        if (other != sound && other->GetState() != SoundState::Stopped && !other->IsLooping()) {
            other->Stop();
            return sound->Play();
        }
    }
    return false;
}

void SoundManager::QueueRequest(int kind, Sound* sound) {
    requests.push_back(SoundRequest{kind, sound});
}

std::vector<Sound*> SoundManager::GetSounds() const {
    std::vector<Sound*> result;
    result.reserve(usedIds.size());
    for (unsigned id : usedIds) {
        result.push_back(soundsById[id].get());
    }
    return result;
}

void SoundManager::Update(bool processRequests) {
    if (processRequests) {
        for (const SoundRequest& request : requests) {
            // Requests holding a null sound are skipped.
            if (!request.sound) {
                continue;
            }
            switch (request.kind) {
                case SoundRequestPlay:
                    // A queued play goes through the immediate path, so it may stop another sound
                    // to get a voice.
                    Play(request.sound, true);
                    break;
                case SoundRequestPause:
                    request.sound->Pause();
                    break;
                case SoundRequestStop:
                    request.sound->Stop();
                    break;
                default:
                    break;
            }
        }
        // When processRequests is false, the requests stay queued for a later Update.
        requests.clear();
    }
    for (unsigned id : usedIds) {
        soundsById[id]->Update();
    }
    // Buffers refill after the sounds have updated within the same frame.
    bufferManager->Update();
}

}  // namespace VarnelEngine
