/*
 * Binds a sound to the OpenAL system, whose buffer manager it receives at construction.
 */
#include "engine/sound/al/Sound_AL.h"

#include "engine/sound/al/SoundBuffer_AL.h"
#include "engine/sound/al/SoundSystem_AL.h"

namespace VarnelEngine {

Sound_AL::Sound_AL(SoundSystem_AL* soundSystem, const std::string& fileName)
    : Sound(soundSystem->GetMessageManager(), soundSystem->GetBufferManager(), fileName),
      soundSystem(soundSystem) {}

SoundBuffer_AL* Sound_AL::GetBufferAL() const {
    // Assumes the inherited buffer is a SoundBuffer_AL or null.
    return static_cast<SoundBuffer_AL*>(buffer);
}

}  // namespace VarnelEngine
