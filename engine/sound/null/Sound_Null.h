#pragma once

#include "engine/sound/Sound.h"

namespace VarnelEngine {

class SoundSystem_Null;

// Fails to play when the simulated device has no free voice.
class Sound_Null : public Sound {
public:
    Sound_Null(SoundSystem_Null* soundSystem, const std::string& fileName);

    bool Play() override;

private:
    SoundSystem_Null* soundSystem;
};

}  // namespace VarnelEngine
