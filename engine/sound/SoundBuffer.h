#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/sound/SoundState.h"

namespace VarnelEngine {

class FileManager;
class MessageManager;
class SoundFileReader;
class SoundSystem;

// The sample data of one sound file on the device: short sounds whole in a static buffer,
// long ones streamed through a ring of 32 parts refilled once per frame.
class SoundBuffer {
public:
    static constexpr std::uint32_t StreamThreshold = 786432;
    static constexpr std::uint32_t RingSize = 786432;
    static constexpr std::uint32_t PartSize = 24576;
    static constexpr int PartCount = 32;

    SoundBuffer(SoundSystem* soundSystem, MessageManager* messageManager, FileManager* fileManager,
                const std::string& fileName);
    virtual ~SoundBuffer();

    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Streaming upkeep, once per frame.
    virtual void Update();
    virtual void ReleaseReader();
    // From the file, or sharing the sample data of a non-streamed source buffer.
    virtual void Load(SoundBuffer* source);
    virtual void CreateDeviceBuffer(SoundBuffer* source) = 0;
    virtual void ReleaseDeviceBuffer() = 0;
    // A static buffer takes its whole data as part 0.
    virtual bool WritePart(int part, const std::uint8_t* bytes, std::uint32_t count) = 0;
    virtual void QueuePart(int part) = 0;
    // Appends the ring parts played since the last call, in play order, and brings
    // bytesPlayed up to date.
    virtual void CollectPlayedParts(std::vector<int>& parts) = 0;

    // Device primitives below the platform-independent logic.
    virtual bool HasDeviceBuffer() const = 0;
    // Plays from the current position.
    virtual void DevicePlay(bool looping) = 0;
    virtual void DevicePause() = 0;
    // Stops and rewinds; a stream's queued parts are dropped.
    virtual void DeviceStop() = 0;
    virtual void DeviceSetLooping(bool looping) = 0;
    virtual bool DeviceIsPlaying() const = 0;
    virtual void DeviceSetVolume(int millibels) = 0;
    virtual void DeviceSetPosition(const Vector3& position) = 0;
    // After a refill: a device that stops a starved stream must be started again.
    virtual void DeviceResumeStream() {}

    // What Sound builds on.
    void Play(bool looping);
    void Pause();
    void Stop();
    void SetLooping(bool looping);
    void SetVolume(float volume);
    bool IsPlaying() const;

    // Hundredths of a decibel: -10000 below 0.0001, else trunc(-1000 * ln(1 / x)), never
    // above 0.
    static int VolumeToMillibels(float volume);
    static float MillibelsToGain(int millibels);

    const std::string& GetFileName() const { return fileName; }
    std::uint32_t GetDataSize() const { return dataSize; }
    int GetSampleRate() const { return sampleRate; }
    int GetBitsPerSample() const { return bitsPerSample; }
    int GetChannels() const { return channels; }
    int GetBlockAlign() const { return channels * bitsPerSample / 8; }
    bool IsStreamed() const { return streamed; }
    bool IsStreamLooping() const { return loopStream; }
    SoundState GetStreamState() const { return streamState; }
    std::uint64_t GetBytesPlayed() const { return bytesPlayed; }
    bool IsStreamFinished() const { return streamFinished; }
    float GetVolume() const { return volume; }
    SoundFileReader* GetReader() const { return reader.get(); }

protected:
    // Decodes count bytes into the scratch array and writes them as the given part.
    bool Fill(int part, std::uint32_t count);
    void RestartStream();

    SoundSystem* soundSystem;
    MessageManager* messageManager;
    FileManager* fileManager;
    std::string fileName;
    std::uint32_t dataSize = 0;
    int sampleRate = 0;
    int bitsPerSample = 8;
    int channels = 1;
    bool streamed = false;
    bool loopStream = false;
    std::unique_ptr<SoundFileReader> reader;
    std::vector<std::uint8_t> scratch;
    SoundState streamState = SoundState::Stopped;
    std::uint64_t bytesPlayed = 0;
    bool streamFinished = false;
    float volume = 1.0f;

private:
    std::vector<int> collected;
};

}  // namespace VarnelEngine
