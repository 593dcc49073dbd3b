#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace AudioTool {

enum class Wave { Sine, Triangle, Saw, Square, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

// One component of a voice's tone: a multiple of the note's frequency.
struct Partial {
    double ratio = 1;
    double amplitude = 1;
    double damping = 0;  // extra decay time constant in seconds, 0 for none
};

struct Note {
    double time = 0;  // seconds from the start of the sound
    double frequency = 440;
    double duration = 0;  // seconds until the release; 0 lets the note ring out
    double velocity = 1;
};

// An instrument and the notes it plays.
struct Voice {
    Wave wave = Wave::Sine;
    std::vector<Partial> partials;  // empty: the fundamental alone
    double attack = 0.005;          // seconds
    double decay = 0;               // time constant in seconds; 0 holds the level
    double sustain = 0;             // level the decay settles at
    double release = 0.05;          // time constant in seconds after the note's duration
    double gain = 1;
    double pan = 0;    // -1 left .. 1 right
    double glide = 0;  // semitones reached after glideTime
    double glideTime = 0.1;
    double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;  // Hz, semitones, seconds
    double tremoloRate = 0, tremoloDepth = 0;
    double detune = 0;  // cents; adds a second oscillator this far above
    double fmRatio = 0, fmIndex = 0, fmDecay = 0;
    double breath = 0;  // noise that follows the envelope
    FilterKind filter = FilterKind::None;
    double cutoff = 1000, q = 0.707;
    double cutoffEnd = 0, sweepTime = 0;  // a sweep of the cutoff after each note's start
    std::uint32_t seed = 1;
    std::vector<Note> notes;
};

struct ReverbSettings {
    double mix = 0;  // wet level
    double room = 0.5;
    double damp = 0.4;
};

// Interleaved samples in [-1, 1]. A looping buffer repeats: what is rendered past its end
// wraps around to its start, so the last sample flows into the first.
struct Audio {
    int rate = 22050;
    int channels = 1;
    bool loop = false;
    std::vector<float> samples;

    Audio() = default;
    Audio(int rate, int channels, std::size_t frames, bool loop);
    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double Seconds() const { return static_cast<double>(Frames()) / rate; }
};

void RenderVoice(const Voice& voice, Audio& out);
void ApplyReverb(const ReverbSettings& settings, Audio& audio);
// Ramps the last `seconds` down to silence (the end of a one-shot sound).
void FadeTail(Audio& audio, double seconds);
// Scales so that the largest magnitude equals `peak`; a silent buffer stays silent.
void Normalise(Audio& audio, double peak);
double Peak(const Audio& audio);
// The nearest frequency that completes a whole number of cycles in a loop.
double LoopFrequency(double frequency, double loopSeconds);

}  // namespace AudioTool
