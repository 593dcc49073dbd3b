/*
 * Imitates a device buffer in memory so sound code can run without hardware. Static data lives in
 * a shared vector that duplicates take over; a stream keeps PartCount vectors and a queue of part
 * indices. AdvanceBytes, driven by SoundSystem_Null::Advance, plays bytes by moving a position
 * through the data or through queued parts, moving finished parts to processed for
 * CollectPlayedParts and copying what played into captured when capture is on.
 */
#include "engine/sound/null/SoundBuffer_Null.h"

#include <algorithm>

#include "engine/sound/null/SoundSystem_Null.h"

namespace VarnelEngine {

SoundBuffer_Null::SoundBuffer_Null(SoundSystem_Null* soundSystem, const std::string& fileName)
    : SoundBuffer(soundSystem, soundSystem->GetMessageManager(), soundSystem->GetFileManager(),
                  fileName) {}

SoundBuffer_Null::~SoundBuffer_Null() {
    ReleaseDeviceBuffer();
}

void SoundBuffer_Null::CreateDeviceBuffer(SoundBuffer* source) {
    hasDevice = true;
    if (streamed) {
        ring.assign(PartCount, {});
    } else if (source) {
        data = static_cast<SoundBuffer_Null*>(source)->data;
    } else {
        data = std::make_shared<std::vector<std::uint8_t>>();
    }
}

void SoundBuffer_Null::ReleaseDeviceBuffer() {
    hasDevice = false;
    playing = false;
    data.reset();
    ring.clear();
    queued.clear();
}

bool SoundBuffer_Null::WritePart(int part, const std::uint8_t* bytes, std::uint32_t count) {
    if (!hasDevice) {
        return false;
    }
    if (streamed) {
        // bytesWritten counts static and streamed writes alike.
        ring[part].assign(bytes, bytes + count);
    } else {
        data->assign(bytes, bytes + count);
    }
    bytesWritten += count;
    return true;
}

void SoundBuffer_Null::QueuePart(int part) {
    if (streamed && hasDevice) {
        queued.push_back(part);
    }
}

void SoundBuffer_Null::CollectPlayedParts(std::vector<int>& parts) {
    parts.insert(parts.end(), processed.begin(), processed.end());
    processedTotal += processed.size();
    processed.clear();
    // Counts each finished part as PartSize bytes, plus the offset into the part now playing.
    bytesPlayed = processedTotal * PartSize + offset;
}

void SoundBuffer_Null::DevicePlay(bool looping) {
    deviceLooping = looping;
    // A stream with nothing queued does not start, as a device would not.
    playing = !streamed || !queued.empty();
}

void SoundBuffer_Null::DevicePause() {
    playing = false;
}

void SoundBuffer_Null::DeviceStop() {
    playing = false;
    position = 0;
    queued.clear();
    processed.clear();
    processedTotal = 0;
    offset = 0;
}

void SoundBuffer_Null::DeviceResumeStream() {
    if (!playing && !queued.empty()) {
        playing = true;
    }
}

void SoundBuffer_Null::AdvanceBytes(std::uint64_t bytes) {
    if (!playing) {
        return;
    }
    if (!streamed) {
        std::uint64_t size = data ? data->size() : 0;
        while (bytes > 0 && playing) {
            // Bytes left before the end: with size 100, position 90 and 30 bytes, 10 are played
            // and the position wraps to 0; when looping the other 20 play from the start,
            // otherwise playback stops and they are dropped.
            std::uint64_t step = std::min(bytes, size - std::min(size, position));
            if (capture && step > 0) {
                captured.insert(captured.end(), data->begin() + position,
                                data->begin() + position + step);
            }
            position += step;
            bytes -= step;
            if (position >= size) {
                position = 0;
                // The size > 0 test keeps looping empty data from spinning forever on zero-byte
                // steps.
                playing = deviceLooping && size > 0;
            }
        }
        return;
    }
    // A device stops a stream whose queue ran dry.
    while (bytes > 0 && !queued.empty()) {
        const std::vector<std::uint8_t>& part = ring[queued.front()];
        std::uint32_t step = std::uint32_t(std::min<std::uint64_t>(bytes, PartSize - offset));
        if (capture) {
            captured.insert(captured.end(), part.begin() + offset, part.begin() + offset + step);
        }
        offset += step;
        bytes -= step;
        // Each part counts as PartSize bytes long.
        if (offset >= PartSize) {
            processed.push_back(queued.front());
            queued.pop_front();
            offset = 0;
        }
    }
    if (queued.empty()) {
        playing = false;
    }
}

}  // namespace VarnelEngine
