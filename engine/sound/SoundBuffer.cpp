/*
 * Loads a sound file's format and samples into a device buffer, either whole or, above
 * StreamThreshold bytes, as a stream of PartCount parts of PartSize bytes that are refilled from
 * the reader as they finish playing. Load picks the mode. Play, Pause and Stop drive the device
 * and, for streams, streamState. Update, called while playing, recycles the played parts and finds
 * the stream's end by counting bytesPlayed. Whole buffers loop on the device, while streams loop
 * by rewinding the reader inside Fill.
 */
#include "engine/sound/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/sound/SoundFileReader.h"
#include "engine/sound/SoundSystem.h"

namespace VarnelEngine {

SoundBuffer::SoundBuffer(SoundSystem* soundSystem, MessageManager* messageManager,
                         FileManager* fileManager, const std::string& fileName)
    : soundSystem(soundSystem),
      messageManager(messageManager),
      fileManager(fileManager),
      fileName(ToLower(fileName)) {}

SoundBuffer::~SoundBuffer() = default;

void SoundBuffer::ReleaseReader() {
    reader.reset();
}

void SoundBuffer::Load(SoundBuffer* source) {
    // With a source, only its format is taken and the device buffer is built from the source's;
    // such a buffer is never streamed.
    if (source) {
        dataSize = source->dataSize;
        sampleRate = source->sampleRate;
        bitsPerSample = source->bitsPerSample;
        channels = source->channels;
        streamed = false;
        CreateDeviceBuffer(source);
        return;
    }
    reader = soundSystem->OpenReader(fileName);
    dataSize = reader->GetDataSize();
    sampleRate = reader->GetSampleRate();
    bitsPerSample = reader->GetBitsPerSample();
    channels = reader->GetChannels();
    streamed = dataSize > StreamThreshold;
    CreateDeviceBuffer(nullptr);
    // A stream keeps its reader open for later refills and fills nothing yet: the first Play
    // primes every part through RestartStream.
    if (streamed) {
        loopStream = false;
        streamState = SoundState::Stopped;
        return;
    }
    // An empty file or a short read is reported but still leaves the silence-padded data in the
    // buffer.
    if (dataSize == 0 || !Fill(0, dataSize)) {
        if (messageManager) {
            messageManager->Error("\"" + fileName + "\" sound file - incorrect format");
        }
    }
    // The whole sound now sits in the device buffer, so the reader and scratch memory are let go.
    ReleaseReader();
    scratch.clear();
    scratch.shrink_to_fit();
}

bool SoundBuffer::Fill(int part, std::uint32_t count) {
    scratch.resize(count);
    std::uint32_t got = 0;
    if (reader) {
        bool rewound = false;
        while (got < count) {
            std::uint32_t n = 0;
            bool atEnd = false;
            reader->Read(scratch.data() + got, count - got, n, atEnd);
            got += n;
            if (n > 0) {
                rewound = false;
            }
            if (got >= count) {
                break;
            }
            // Keep reading while the reader yields data and is not at its end.
            if (!atEnd && n > 0) {
                continue;
            }
            // A reader that yields nothing right after a rewind would loop forever.
            if (!streamed || !loopStream || rewound) {
                break;
            }
            reader->Rewind();
            rewound = true;
        }
    }
    // The rest is silence: 128 for unsigned 8-bit samples, 0 otherwise; e.g. count 100 with 60
    // bytes read pads 40 bytes. A stream counts as filled even when padded, a whole buffer only
    // when every byte was read.
    std::memset(scratch.data() + got, bitsPerSample == 8 ? 128 : 0, count - got);
    bool written = WritePart(part, scratch.data(), count);
    return written && (streamed || got == count);
}

// Stops, resets the played count and rewinds, then fills and queues every part so playback starts
// from the beginning.
void SoundBuffer::RestartStream() {
    DeviceStop();
    bytesPlayed = 0;
    if (reader) {
        reader->Rewind();
    }
    for (int part = 0; part < PartCount; ++part) {
        Fill(part, PartSize);
        QueuePart(part);
    }
}

void SoundBuffer::Update() {
    if (!streamed || streamState != SoundState::Playing || !HasDeviceBuffer() || streamFinished) {
        return;
    }
    collected.clear();
    CollectPlayedParts(collected);
    // Ends once one part beyond the data has played: with dataSize 1000 and PartSize 256, at more
    // than 1256 bytes.
    if (!loopStream && bytesPlayed > std::uint64_t(dataSize) + PartSize) {
        DeviceStop();
        streamFinished = true;
        // Stopped, not left Playing: the next Play must rewind the reader and refill.
        streamState = SoundState::Stopped;
        return;
    }
    // Each part the device finished is refilled and queued again before the stream resumes.
    for (int part : collected) {
        Fill(part, PartSize);
        QueuePart(part);
    }
    DeviceResumeStream();
}

void SoundBuffer::Play(bool looping) {
    if (IsPlaying()) {
        Stop();
    }
    // A stopped stream restarts from the beginning, while a paused one keeps its queued parts and
    // resumes; the device loops only whole buffers.
    if (streamed && streamState != SoundState::Playing) {
        if (streamState == SoundState::Stopped && HasDeviceBuffer()) {
            RestartStream();
        }
        streamState = SoundState::Playing;
    }
    streamFinished = false;
    if (HasDeviceBuffer()) {
        DevicePlay(looping && !streamed);
    }
}

void SoundBuffer::Pause() {
    if (HasDeviceBuffer()) {
        DevicePause();
    }
    if (streamed && streamState == SoundState::Playing) {
        streamState = SoundState::Paused;
    }
}

void SoundBuffer::Stop() {
    if (HasDeviceBuffer()) {
        DeviceStop();
    }
    bytesPlayed = 0;
    if (streamed) {
        streamState = SoundState::Stopped;
    }
}

void SoundBuffer::SetLooping(bool looping) {
    if (streamed) {
        // Fill reads this flag when the reader reaches its end.
        loopStream = looping;
    } else if (HasDeviceBuffer()) {
        DeviceSetLooping(looping);
    }
}

void SoundBuffer::SetVolume(float value) {
    volume = value;
    if (HasDeviceBuffer()) {
        DeviceSetVolume(VolumeToMillibels(value));
    }
}

bool SoundBuffer::IsPlaying() const {
    if (!HasDeviceBuffer()) {
        return false;
    }
    // A stream counts as playing until its end was detected, so a device that stopped it
    // for lack of data does not end it.
    if (streamed) {
        return streamState == SoundState::Playing && !streamFinished;
    }
    return DeviceIsPlaying();
}

int SoundBuffer::VolumeToMillibels(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value < 0.0001f) {
        return -10000;
    }
    // Volume v gives -1000·ln(1/v), truncated and clamped to -10000..0; e.g. 0.5 gives -693.1,
    // then -693. NaN maps to 0, below 0.0001 to -10000, above 1 to 0.
    double millibels = -1000.0 * std::log(1.0 / double(value));
    return int(std::clamp(std::trunc(millibels), -10000.0, 0.0));
}

float SoundBuffer::MillibelsToGain(int millibels) {
    if (millibels <= -10000) {
        return 0.0f;
    }
    // Gain is 10^(mb/2000), capped at 1; e.g. -693 gives about 0.45.
    return std::min(1.0f, float(std::pow(10.0, millibels / 2000.0)));
}

}  // namespace VarnelEngine
