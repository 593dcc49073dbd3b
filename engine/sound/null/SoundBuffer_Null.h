#pragma once

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "engine/sound/SoundBuffer.h"

namespace VarnelEngine {

class SoundSystem_Null;

// Simulated device buffer: static data shared between duplicates, or a queue of ring parts
// consumed by Advance like a real device would play them.
class SoundBuffer_Null : public SoundBuffer {
public:
    SoundBuffer_Null(SoundSystem_Null* soundSystem, const std::string& fileName);
    ~SoundBuffer_Null() override;

    void CreateDeviceBuffer(SoundBuffer* source) override;
    void ReleaseDeviceBuffer() override;
    bool WritePart(int part, const std::uint8_t* bytes, std::uint32_t count) override;
    void QueuePart(int part) override;
    void CollectPlayedParts(std::vector<int>& parts) override;
    bool HasDeviceBuffer() const override { return hasDevice; }
    void DevicePlay(bool looping) override;
    void DevicePause() override;
    void DeviceStop() override;
    void DeviceSetLooping(bool looping) override { deviceLooping = looping; }
    bool DeviceIsPlaying() const override { return playing; }
    void DeviceSetVolume(int millibels) override { this->millibels = millibels; }
    void DeviceSetPosition(const Vector3&) override {}
    void DeviceResumeStream() override;

    // Plays this many bytes; what was played is appended to the capture when enabled.
    void AdvanceBytes(std::uint64_t bytes);
    void SetCapture(bool on) { capture = on; }
    const std::vector<std::uint8_t>& GetCaptured() const { return captured; }
    int GetMillibels() const { return millibels; }
    const std::shared_ptr<std::vector<std::uint8_t>>& GetStaticData() const { return data; }
    // Bytes written into the ring since creation.
    std::uint64_t GetBytesWritten() const { return bytesWritten; }

private:
    bool hasDevice = false;
    bool playing = false;
    bool deviceLooping = false;
    int millibels = 0;
    std::shared_ptr<std::vector<std::uint8_t>> data;
    std::uint64_t position = 0;
    std::vector<std::vector<std::uint8_t>> ring;
    std::deque<int> queued;
    std::vector<int> processed;
    std::uint64_t processedTotal = 0;
    std::uint32_t offset = 0;
    std::uint64_t bytesWritten = 0;
    bool capture = false;
    std::vector<std::uint8_t> captured;
};

}  // namespace VarnelEngine
