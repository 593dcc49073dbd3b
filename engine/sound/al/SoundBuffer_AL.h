#pragma once

#include <AL/al.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/sound/SoundBuffer.h"

namespace VarnelEngine {

class SoundSystem_AL;

// One OpenAL source. A static buffer's AL buffer is shared by its duplicates and deleted with
// its last user; a stream owns a ring of 32 AL buffers queued on its source.
class SoundBuffer_AL : public SoundBuffer {
public:
    SoundBuffer_AL(SoundSystem_AL* soundSystem, const std::string& fileName);
    ~SoundBuffer_AL() override;

    void CreateDeviceBuffer(SoundBuffer* source) override;
    void ReleaseDeviceBuffer() override;
    bool WritePart(int part, const std::uint8_t* bytes, std::uint32_t count) override;
    void QueuePart(int part) override;
    void CollectPlayedParts(std::vector<int>& parts) override;
    bool HasDeviceBuffer() const override { return source != 0; }
    void DevicePlay(bool looping) override;
    void DevicePause() override;
    void DeviceStop() override;
    void DeviceSetLooping(bool looping) override;
    bool DeviceIsPlaying() const override;
    void DeviceSetVolume(int millibels) override;
    void DeviceSetPosition(const Vector3& position) override;
    void DeviceResumeStream() override;

    ALuint GetSource() const { return source; }
    // The AL buffer of static data, 0 for a stream.
    ALuint GetDataName() const;
    int GetMillibels() const { return millibels; }
    // Sample bytes held in memory beside OpenAL's copy (a stream's expanded part).
    std::size_t GetKeptBytes() const { return expanded.capacity(); }

private:
    struct SampleData {
        ALuint name = 0;
        ~SampleData();
    };

    ALenum Format() const;
    // Mono data is handed to OpenAL as two identical channels; see CreateDeviceBuffer.
    std::uint32_t Factor() const { return expandMono ? 2 : 1; }
    const std::uint8_t* Expand(const std::uint8_t* bytes, std::uint32_t count);
    void SetUpSource();

    SoundSystem_AL* soundSystemAL;
    ALuint source = 0;
    std::shared_ptr<SampleData> data;
    std::array<ALuint, PartCount> ring{};
    bool ringMade = false;
    std::uint64_t processedTotal = 0;
    int millibels = 0;
    bool expandMono = false;
    std::vector<std::uint8_t> expanded;
};

}  // namespace VarnelEngine
