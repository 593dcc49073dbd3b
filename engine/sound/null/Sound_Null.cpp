/*
 * Refuses to start a null-device sound while every allowed voice is busy.
 */
#include "engine/sound/null/Sound_Null.h"

#include "engine/sound/SoundBuffer.h"
#include "engine/sound/null/SoundSystem_Null.h"

namespace VarnelEngine {

Sound_Null::Sound_Null(SoundSystem_Null* soundSystem, const std::string& fileName)
    : Sound(soundSystem->GetMessageManager(), soundSystem->GetBufferManager(), fileName),
      soundSystem(soundSystem) {}

bool Sound_Null::Play() {
    int limit = soundSystem->GetVoiceLimit();
    // A buffer that is already playing is let through, since restarting it takes no new voice; a
    // limit of 0 skips the check.
    if (limit > 0 && !buffer->DeviceIsPlaying() && soundSystem->CountPlayingVoices() >= limit) {
        return false;
    }
    return Sound::Play();
}

}  // namespace VarnelEngine
