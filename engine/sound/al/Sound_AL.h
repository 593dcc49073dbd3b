#pragma once

#include "engine/sound/Sound.h"

namespace VarnelEngine {

class SoundSystem_AL;
class SoundBuffer_AL;

// A sound on OpenAL: one source with its own state, gain and position.
class Sound_AL : public Sound {
public:
    Sound_AL(SoundSystem_AL* soundSystem, const std::string& fileName);

    SoundBuffer_AL* GetBufferAL() const;

private:
    SoundSystem_AL* soundSystem;
};

}  // namespace VarnelEngine
