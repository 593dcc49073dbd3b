/*
 * Drives one OpenAL source for a sound buffer. CreateDeviceBuffer makes the source and either a
 * ring of PartCount AL buffers for a stream or one AL buffer held in shared SampleData, which
 * duplicates take over instead of generating their own. WritePart fills a ring part or the static
 * buffer, QueuePart and CollectPlayedParts cycle ring parts through the source, and the Device
 * methods map play, pause, stop, looping, gain and position onto source calls. When direct
 * channels exist outside 3D, mono data is doubled into stereo on its way to OpenAL, and byte
 * counts are scaled by Factor to match.
 */
#include "engine/sound/al/SoundBuffer_AL.h"

#include <AL/alext.h>

#include <algorithm>
#include <cstring>

#include "engine/kernel/MessageManager.h"
#include "engine/sound/al/SoundSystem_AL.h"

namespace VarnelEngine {

SoundBuffer_AL::SampleData::~SampleData() {
    // A name left at 0 by a failed alGenBuffers is never deleted.
    if (name) {
        alDeleteBuffers(1, &name);
    }
}

SoundBuffer_AL::SoundBuffer_AL(SoundSystem_AL* soundSystem, const std::string& fileName)
    : SoundBuffer(soundSystem, soundSystem->GetMessageManager(), soundSystem->GetFileManager(),
                  fileName),
      soundSystemAL(soundSystem) {}

SoundBuffer_AL::~SoundBuffer_AL() {
    ReleaseDeviceBuffer();
}

ALenum SoundBuffer_AL::Format() const {
    // Expanded mono is sent as stereo of the same sample width.
    if (channels == 2 || expandMono) {
        return bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    }
    return bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

ALuint SoundBuffer_AL::GetDataName() const {
    return data ? data->name : 0;
}

void SoundBuffer_AL::CreateDeviceBuffer(SoundBuffer* sourceBuffer) {
    // OpenAL pans a mono source to the centre, a few decibels down on each side; played as
    // identical channels straight to the speakers it keeps its full level.
    expandMono = channels == 1 && !soundSystemAL->GetUse3D() && soundSystemAL->HasDirectChannels();
    // Clears any earlier error so the checks below see only this method's calls.
    alGetError();
    // The sample data is made even without a source, so that duplicates can still use it.
    if (streamed) {
        alGenBuffers(PartCount, ring.data());
        ringMade = alGetError() == AL_NO_ERROR;
    } else if (sourceBuffer) {
        // A duplicate shares the original's SampleData, so the AL buffer lives until the last of
        // them releases it.
        data = static_cast<SoundBuffer_AL*>(sourceBuffer)->data;
    } else {
        auto made = std::make_shared<SampleData>();
        alGenBuffers(1, &made->name);
        if (alGetError() == AL_NO_ERROR) {
            data = made;
        } else {
            // Zeroed so ~SampleData does not delete a name that was never made.
            made->name = 0;
        }
    }
    alGenSources(1, &source);
    // Any failure, including a ring that could not be made, leaves source at 0, so HasDeviceBuffer
    // reports false.
    if (alGetError() != AL_NO_ERROR || (streamed && !ringMade)) {
        if (source && alIsSource(source)) {
            alDeleteSources(1, &source);
        }
        source = 0;
        alGetError();
        messageManager->Error("Sound System: DirectSound buffers overflow");
        return;
    }
    SetUpSource();
    // A duplicate's shared data is already filled and is attached now; a fresh buffer is attached
    // in WritePart once data is written.
    if (!streamed && data && sourceBuffer) {
        alSourcei(source, AL_BUFFER, ALint(data->name));
    }
    soundSystemAL->CheckError("SoundBuffer_AL::CreateDeviceBuffer");
}

void SoundBuffer_AL::SetUpSource() {
    bool positional = soundSystemAL->GetUse3D() && channels == 1;
    // Only mono sounds in 3D mode are positional.
    if (!positional) {
        // Plain sounds are neither panned nor attenuated.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        if (soundSystemAL->HasDirectChannels()) {
            alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        }
    }
    alSourcei(source, AL_LOOPING, AL_FALSE);
}

void SoundBuffer_AL::ReleaseDeviceBuffer() {
    if (source) {
        alSourceStop(source);
        // Stopping and detaching before deleting the source leaves the ring and the shared AL
        // buffer unattached, so the deletes below and in ~SampleData can succeed.
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        source = 0;
    }
    if (ringMade) {
        alDeleteBuffers(PartCount, ring.data());
        ringMade = false;
    }
    // Drops only this buffer's share; the AL buffer goes when the last duplicate releases it.
    data.reset();
    alGetError();
}

const std::uint8_t* SoundBuffer_AL::Expand(const std::uint8_t* bytes, std::uint32_t count) {
    if (!expandMono) {
        return bytes;
    }
    // For 16-bit mono with count 4, sample A (bytes 0-1) and sample B (bytes 2-3) become A A B B
    // in 8 bytes; the loop steps one sample at a time.
    expanded.resize(std::size_t(count) * 2);
    std::uint32_t sampleBytes = std::uint32_t(bitsPerSample / 8);
    for (std::uint32_t i = 0; i < count; i += sampleBytes) {
        std::memcpy(&expanded[2 * i], bytes + i, sampleBytes);
        std::memcpy(&expanded[2 * i + sampleBytes], bytes + i, sampleBytes);
    }
    return expanded.data();
}

bool SoundBuffer_AL::WritePart(int part, const std::uint8_t* bytes, std::uint32_t count) {
    // OpenAL rejects partial frames.
    std::uint32_t block = std::uint32_t(std::max(1, GetBlockAlign()));
    // For example, block align 4 and count 1030 send 1028 bytes.
    count -= count % block;
    alGetError();
    if (streamed) {
        if (!ringMade || part < 0 || part >= PartCount) {
            return false;
        }
        // The byte count doubles when Expand doubled the data.
        alBufferData(ring[part], Format(), Expand(bytes, count), ALsizei(count * Factor()),
                     sampleRate);
    } else {
        if (!data || count == 0) {
            return false;
        }
        // OpenAL refuses to refill a buffer attached to a source, so it is detached around
        // alBufferData and attached again afterwards.
        if (source) {
            alSourcei(source, AL_BUFFER, 0);
        }
        alBufferData(data->name, Format(), Expand(bytes, count), ALsizei(count * Factor()),
                     sampleRate);
        // OpenAL has its own copy; only a stream reuses the expanded part.
        std::vector<std::uint8_t>().swap(expanded);
        if (source) {
            alSourcei(source, AL_BUFFER, ALint(data->name));
        }
    }
    ALenum code = alGetError();
    if (code != AL_NO_ERROR) {
        messageManager->Error(std::string("OpenAL Subsystem (SoundBuffer_AL::WritePart): ") +
                              SoundSystem_AL::ErrorText(code));
        return false;
    }
    return true;
}

void SoundBuffer_AL::QueuePart(int part) {
    if (!source || !ringMade || part < 0 || part >= PartCount) {
        return;
    }
    alSourceQueueBuffers(source, 1, &ring[part]);
    soundSystemAL->CheckError("SoundBuffer_AL::QueuePart");
}

void SoundBuffer_AL::CollectPlayedParts(std::vector<int>& parts) {
    if (!source) {
        return;
    }
    ALint processed = 0;
    // Parts the source has finished are unqueued and mapped back from AL names to ring indices,
    // which the caller can refill and queue again; names not in the ring are skipped.
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    if (processed > 0) {
        std::vector<ALuint> names(static_cast<std::size_t>(processed));
        alSourceUnqueueBuffers(source, processed, names.data());
        for (ALuint name : names) {
            auto it = std::find(ring.begin(), ring.end(), name);
            if (it != ring.end()) {
                parts.push_back(int(it - ring.begin()));
            }
        }
        processedTotal += std::uint64_t(processed);
    }
    ALint offset = 0;
    alGetSourcei(source, AL_BYTE_OFFSET, &offset);
    // AL_BYTE_OFFSET counts bytes of the current part as sent to OpenAL; dividing by Factor turns
    // them back into file bytes, so an offset of 2000 on expanded mono counts as 1000.
    bytesPlayed = processedTotal * PartSize + std::uint64_t(std::max(0, offset)) / Factor();
    soundSystemAL->CheckError("SoundBuffer_AL::UnqueueProcessedBuffers");
}

void SoundBuffer_AL::DevicePlay(bool looping) {
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    soundSystemAL->CheckError("SoundBuffer_AL::Play");
}

void SoundBuffer_AL::DevicePause() {
    alSourcePause(source);
    soundSystemAL->CheckError("SoundBuffer_AL::Pause");
}

void SoundBuffer_AL::DeviceStop() {
    alSourceStop(source);
    alSourceRewind(source);
    if (streamed) {
        // For a stream, detaching the buffer unqueues every ring part, and resetting
        // processedTotal restarts the bytesPlayed count from zero.
        alSourcei(source, AL_BUFFER, 0);
        processedTotal = 0;
    }
    soundSystemAL->CheckError("SoundBuffer_AL::Stop");
}

void SoundBuffer_AL::DeviceSetLooping(bool looping) {
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    soundSystemAL->CheckError("SoundBuffer_AL::Play");
}

bool SoundBuffer_AL::DeviceIsPlaying() const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    soundSystemAL->CheckError("SoundBuffer_AL::IsPlaying");
    return state == AL_PLAYING;
}

void SoundBuffer_AL::DeviceSetVolume(int value) {
    millibels = value;
    alSourcef(source, AL_GAIN, MillibelsToGain(value));
    soundSystemAL->CheckError("SoundBuffer_AL::SetVolume");
}

// The engine's positions are left-handed; OpenAL's are right-handed.
void SoundBuffer_AL::DeviceSetPosition(const Vector3& position) {
    if (soundSystemAL->GetUse3D() && channels == 1) {
        // Only positional sources move; z is negated, so engine (1, 2, 3) is sent as (1, 2, -3).
        alSource3f(source, AL_POSITION, position.x, position.y, -position.z);
        soundSystemAL->CheckError("SoundBuffer_AL::SetPosition");
    }
}

void SoundBuffer_AL::DeviceResumeStream() {
    ALint state = AL_STOPPED;
    ALint queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // Restarts a source that is not playing, such as one that stopped by itself when its queue ran
    // dry, only once at least one part is queued again.
    if (state != AL_PLAYING && queued > 0) {
        alSourcePlay(source);
    }
    soundSystemAL->CheckError("SoundBuffer_AL::Play");
}

}  // namespace VarnelEngine
