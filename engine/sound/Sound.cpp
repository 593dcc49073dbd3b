/*
 * Keeps one sound's looping flag, volume, position and state, and passes each change on to the
 * buffer that the manager hands out for the file name. The buffer goes back to the manager when
 * the sound is destroyed, and Update must run each frame so that a sound that ends by itself
 * leaves Playing.
 */
#include "engine/sound/Sound.h"

#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundBufferManager.h"

namespace VarnelEngine {

Sound::Sound(MessageManager* messageManager, SoundBufferManager* bufferManager,
             const std::string& fileName)
    : messageManager(messageManager), bufferManager(bufferManager), fileName(fileName) {
    buffer = bufferManager->GetBuffer(fileName);
    buffer->SetVolume(volume);
    if (buffer->HasDeviceBuffer()) {
        buffer->DeviceSetPosition(position);
    }
}

Sound::~Sound() {
    bufferManager->Release(buffer);
}

void Sound::Update() {
    // Only Playing changes here, and only when the buffer has stopped by itself; a paused sound
    // keeps its state.
    if (state == SoundState::Playing && !buffer->IsPlaying()) {
        state = SoundState::Stopped;
    }
}

bool Sound::Play() {
    buffer->Play(looping);
    // The state is set whatever the buffer did, so Play always reports success.
    state = SoundState::Playing;
    return true;
}

void Sound::Pause() {
    buffer->Pause();
    state = SoundState::Paused;
}

void Sound::Stop() {
    buffer->Stop();
    state = SoundState::Stopped;
}

void Sound::SetLooping(bool value) {
    looping = value;
    buffer->SetLooping(value);
}

void Sound::SetVolume(float value) {
    volume = value;
    buffer->SetVolume(value);
}

void Sound::SetPosition(const Vector3& value) {
    position = value;
    if (buffer->HasDeviceBuffer()) {
        buffer->DeviceSetPosition(value);
    }
}

SoundState Sound::GetState() const {
    return state;
}

}  // namespace VarnelEngine
