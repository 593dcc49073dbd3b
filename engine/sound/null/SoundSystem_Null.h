#pragma once

#include <cstdint>

#include "engine/sound/SoundSystem.h"

namespace VarnelEngine {

// A device without output: buffers keep a simulated play position that only moves when the
// owner advances time, so everything above the device runs the same headless.
class SoundSystem_Null : public SoundSystem {
public:
    SoundSystem_Null(MessageManager* messageManager, FileManager* fileManager, Config* config,
                     Window* window, bool use3D);

    std::unique_ptr<Sound> CreateSound(const std::string& fileName) override;
    std::unique_ptr<SoundBuffer> CreateBuffer(const std::string& fileName) override;
    std::unique_ptr<SoundBuffer> CreateBuffer(SoundBuffer& buffer) override;

    // Moves every playing buffer on by this much time.
    void Advance(double seconds);
    // How many buffers may play at once; 0 means no limit.
    void SetVoiceLimit(int limit) { voiceLimit = limit; }
    int GetVoiceLimit() const { return voiceLimit; }
    int CountPlayingVoices() const;

private:
    int voiceLimit = 0;
};

}  // namespace VarnelEngine
