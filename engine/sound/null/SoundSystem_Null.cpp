/*
 * Sound system with no device: sounds and buffers are the in-memory Null kinds, and time passes
 * only when a caller calls Advance, which also gives tests a count of playing voices.
 */
#include "engine/sound/null/SoundSystem_Null.h"

#include "engine/sound/SoundBufferManager.h"
#include "engine/sound/null/SoundBuffer_Null.h"
#include "engine/sound/null/Sound_Null.h"

namespace VarnelEngine {

SoundSystem_Null::SoundSystem_Null(MessageManager* messageManager, FileManager* fileManager,
                                   Config* config, Window* window, bool use3D)
    : SoundSystem(messageManager, fileManager, config, window, use3D) {
    // Only stores the listener in the base class.
    ResetListener();
}

std::unique_ptr<Sound> SoundSystem_Null::CreateSound(const std::string& fileName) {
    return std::make_unique<Sound_Null>(this, fileName);
}

std::unique_ptr<SoundBuffer> SoundSystem_Null::CreateBuffer(const std::string& fileName) {
    auto buffer = std::make_unique<SoundBuffer_Null>(this, fileName);
    buffer->Load(nullptr);
    return buffer;
}

std::unique_ptr<SoundBuffer> SoundSystem_Null::CreateBuffer(SoundBuffer& source) {
    auto buffer = std::make_unique<SoundBuffer_Null>(this, source.GetFileName());
    buffer->Load(&source);
    return buffer;
}

void SoundSystem_Null::Advance(double seconds) {
    if (!bufferManager) {
        return;
    }
    for (SoundBuffer* buffer : bufferManager->GetBuffers()) {
        // Seconds become whole frames at each buffer's own rate, then bytes by block align: 0.5 s
        // at 22050 Hz with block align 4 is 11025 frames, or 44100 bytes; any fraction of a frame
        // is dropped on each call.
        std::uint64_t frames = std::uint64_t(seconds * buffer->GetSampleRate());
        static_cast<SoundBuffer_Null*>(buffer)->AdvanceBytes(frames * buffer->GetBlockAlign());
    }
}

int SoundSystem_Null::CountPlayingVoices() const {
    int count = 0;
    if (bufferManager) {
        for (SoundBuffer* buffer : bufferManager->GetBuffers()) {
            // Counts buffers, not sounds, whose simulated source is playing.
            count += buffer->DeviceIsPlaying() ? 1 : 0;
        }
    }
    return count;
}

}  // namespace VarnelEngine
