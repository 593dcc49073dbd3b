#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/sound/SoundState.h"

namespace VarnelEngine {

class MessageManager;
class SoundBuffer;
class SoundBufferManager;

// What the program plays: one buffer with its own state, looping flag, volume and position.
class Sound {
public:
    Sound(MessageManager* messageManager, SoundBufferManager* bufferManager,
          const std::string& fileName);
    virtual ~Sound();

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // End-of-sound detection, once per frame.
    virtual void Update();
    // Restarts a playing sound from its beginning; resumes a paused one.
    virtual bool Play();
    virtual void Pause();
    virtual void Stop();
    // Takes effect at once, also while playing.
    virtual void SetLooping(bool looping);
    // 0 to 1; see SoundBuffer::VolumeToMillibels.
    virtual void SetVolume(float volume);
    virtual void SetPosition(const Vector3& position);
    virtual SoundState GetState() const;

    const std::string& GetFileName() const { return fileName; }
    bool IsLooping() const { return looping; }
    float GetVolume() const { return volume; }
    SoundBuffer* GetBuffer() const { return buffer; }

protected:
    MessageManager* messageManager;
    SoundBufferManager* bufferManager;
    std::string fileName;
    SoundBuffer* buffer = nullptr;
    bool looping = false;
    float volume = 1.0f;
    Vector3 position{0, 0, 0};
    SoundState state = SoundState::Stopped;
};

}  // namespace VarnelEngine
