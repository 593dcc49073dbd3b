#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

#include "engine/sound/SoundSystem.h"

namespace VarnelEngine {

// The sound device on OpenAL. Construction throws an Error with an empty text when no device
// can be opened; the engine then runs silent.
class SoundSystem_AL : public SoundSystem {
public:
    // Rate of the loopback device used by tests that render the mix themselves.
    static constexpr int LoopbackRate = 44100;

    SoundSystem_AL(MessageManager* messageManager, FileManager* fileManager, Config* config,
                   Window* window, bool use3D, bool loopback = false);
    ~SoundSystem_AL() override;

    void Refresh() override;
    std::unique_ptr<Sound> CreateSound(const std::string& fileName) override;
    std::unique_ptr<SoundBuffer> CreateBuffer(const std::string& fileName) override;
    std::unique_ptr<SoundBuffer> CreateBuffer(SoundBuffer& buffer) override;
    void SetListenerPosition(const Vector3& position) override;
    void SetListenerOrientation(const Vector3& front, const Vector3& top) override;

    // Loopback only: mixes this many stereo frames of 16-bit samples into destination.
    void RenderLoopback(std::int16_t* destination, int frames);
    bool IsLoopback() const { return loopback; }
    bool HasDirectChannels() const { return directChannels; }

    // Logs a pending OpenAL error as "OpenAL Subsystem (" + operation + "): " + text.
    void CheckError(const char* operation) const;
    static std::string ErrorText(ALenum code);

private:
    void Release();

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback;
    bool directChannels = false;
};

}  // namespace VarnelEngine
