#pragma once

#include <cstdint>
#include <vector>

namespace ContentTools {

// Sound files the game reads: 16-bit PCM WAV and Ogg Vorbis (libvorbisenc).
// Samples are floats in [-1, 1], interleaved when there are two channels.
class SoundWriter {
public:
    static std::vector<uint8_t> Wav(const std::vector<float>& samples, uint32_t channels,
                                    uint32_t sampleRate);
    // Variable bit rate at the given quality (-0.1 .. 1). The stream serial number is
    // fixed so the same samples always give the same bytes.
    static std::vector<uint8_t> Ogg(const std::vector<float>& samples, uint32_t channels,
                                    uint32_t sampleRate, float quality = 0.4f);
};

}  // namespace ContentTools
