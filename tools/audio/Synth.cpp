/*
 * Turns voices into samples and then shapes the finished buffer. RenderVoice hands each note to
 * RenderNote, which builds an envelope and then fills a tone buffer by one of three paths:
 * rotating phasors for plain sines, raw noise, or a per-frame oscillator loop that handles glide,
 * vibrato, FM and detune. Breath noise and a two-stage filter come next, and the result is panned
 * and added into the shared Audio buffer, wrapping past the end when the buffer loops.
 * ApplyReverb, FadeTail and Normalise each rework a whole buffer in place. One sine table, built
 * on first use, serves the oscillators, envelopes and LFOs.
 */
#include "tools/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace AudioTool {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kTableBits = 12;
// 4096 steps per cycle; the table holds one extra entry so that interpolation at the last step can
// read index i + 1 without wrapping.
constexpr int kTableSize = 1 << kTableBits;
// Envelope level below which a ringing note is dropped (-60 dB).
constexpr double kSilentLevel = 1e-3;
// A partial this quiet is no longer computed.
constexpr double kSilentPartial = 1e-5;

// Built once on the first call and shared by every later call, since it is a function-local
// static.
const std::array<float, kTableSize + 1>& SineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) {
            t[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        }
        return t;
    }();
    return table;
}

// Sine of a phase given in cycles, [0, 1).
inline double TableSine(const std::array<float, kTableSize + 1>& table, double phase) {
    // Linear interpolation between neighbouring entries. The phase must be below 1, which keeps i
    // at most 4095 and i + 1 inside the table.
    double x = phase * kTableSize;
    int i = static_cast<int>(x);
    double f = x - i;
    return table[i] + (table[i + 1] - table[i]) * f;
}

inline double Wrap(double phase) {
    return phase - std::floor(phase);
}

// Softens the corners of saw and square waves to keep aliasing down.
inline double PolyBlep(double t, double dt) {
    // The phase has just wrapped. The correction runs from -1 at t = 0 up to 0 at t = dt, which
    // smooths the jump of the ramp.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // The phase is about to wrap. The correction rises from 0 to 1 across the last dt of the
    // cycle.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave wave, const std::array<float, kTableSize + 1>& table, double phase,
                  double dt) {
    switch (wave) {
        case Wave::Sine:
            return TableSine(table, phase);
        case Wave::Triangle:
            // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back to -1.
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            // The square also drops at half a cycle, so a second correction is placed there with
            // the opposite sign.
            v -= PolyBlep(Wrap(phase + 0.5), dt);
            return v;
        }
        case Wave::Noise:
            break;
    }
    return 0.0;
}

// Second-order filter after the well-known audio cookbook formulas.
class Biquad {
public:
    void Set(FilterKind kind, double cutoff, double q, double rate) {
        // The cutoff is held between 10 Hz and 45% of the rate, which is 9922.5 Hz at 22050. Q is
        // floored at 0.05 to keep alpha finite.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * rate);
        double w = kTwoPi * cutoff / rate;
        double cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
            case FilterKind::LowPass:
                b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
                break;
            case FilterKind::HighPass:
                b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
                break;
            case FilterKind::BandPass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
            case FilterKind::None:
                b0 = 1 + alpha;
                break;
        }
        double a0 = 1 + alpha;
        // Normalised by a0, so Process uses a0 = 1. Set changes only the coefficients and keeps
        // the history, which lets a sweep retune the filter without a click.
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
        a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
    }
    double Process(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : engine_(seed) {}
    // Uniform in [-1, 1); computed from the raw engine output so every platform agrees.
    double Next() { return static_cast<double>(engine_() >> 8) * (2.0 / 16777216.0) - 1.0; }

private:
    std::mt19937 engine_;
};

// The note's loudness over time, ending where it has faded out (or at `maxLength`).
void Envelope(const Voice& v, const Note& note, double rate, std::size_t frames,
              std::size_t maxLength, bool loop, const std::array<float, kTableSize + 1>& table,
              std::vector<float>& env) {
    // At least one frame, so the division below is defined. An attack of 0.005 s at 22050 Hz gives
    // 110.25 frames.
    const double attackFrames = std::max(1.0, v.attack * rate);
    const double decayStep = v.decay > 0 ? std::exp(-1.0 / (v.decay * rate)) : 1.0;
    // A release of 0 gives a step of 0, so the level drops to zero on the frame after releaseAt
    // and the loop ends.
    const double releaseStep = v.release > 0 ? std::exp(-1.0 / (v.release * rate)) : 0.0;
    // A held note without a duration lasts one lap of a loop, or to the end of the sound.
    const std::size_t releaseAt = note.duration > 0
                                      ? static_cast<std::size_t>(std::llround(note.duration * rate))
                                      : (loop ? frames : maxLength);
    env.clear();
    double decayLevel = 1.0, releaseLevel = 1.0, releaseFrom = 0.0;
    for (std::size_t i = 0; i < maxLength; ++i) {
        // The attack follows the first quarter of a sine, from 0 up toward 1. The phase stays
        // below 0.25, which keeps TableSine inside its range.
        double level = i < attackFrames ? TableSine(table, 0.25 * i / attackFrames) : 1.0;
        // Decays from 1 toward sustain. With sustain 0.5 and decayLevel 0.5, the level is 0.75.
        level *= v.sustain + (1.0 - v.sustain) * decayLevel;
        if (i >= attackFrames) {
            decayLevel *= decayStep;
        }
        if (i >= releaseAt) {
            // The release fades from whatever level the note had reached when it was released, so
            // it starts without a step.
            if (i == releaseAt) {
                releaseFrom = level;
            }
            level = releaseFrom * releaseLevel;
            releaseLevel *= releaseStep;
            if (level < kSilentLevel) {
                break;
            }
        } else if (v.decay > 0 && v.sustain <= 0 && i >= attackFrames &&
                   decayLevel < kSilentLevel) {
            break;
        }
        if (v.tremoloDepth > 0) {
            double wave = TableSine(table, Wrap(v.tremoloRate * i / rate + 0.25));
            // The wave is a cosine that starts at 1, so tremolo begins at full level and dips to 1
            // - depth.
            level *= 1.0 - v.tremoloDepth * 0.5 * (1.0 - wave);
        }
        env.push_back(static_cast<float>(level));
    }
}

struct SteadySine {
    double frequency, amplitude, step;  // step: decay factor per frame
};

// Adds fixed-pitch sines by turning phasors (no table, no wrap), four at a time so that the
// processor works on independent chains side by side.
void AddSteadySines(std::vector<double>& tone, const std::vector<SteadySine>& sines, double rate) {
    constexpr std::size_t kLanes = 4;
    constexpr std::size_t kBlock = 256;
    for (std::size_t first = 0; first < sines.size(); first += kLanes) {
        // Lanes beyond the last sine stay all zero and add nothing to the sum.
        double c[kLanes] = {}, s[kLanes] = {}, x[kLanes] = {}, y[kLanes] = {};
        for (std::size_t k = 0; k < kLanes && first + k < sines.size(); ++k) {
            const SteadySine& sine = sines[first + k];
            const double w = kTwoPi * sine.frequency / rate;
            // Folding the decay step into the rotation shrinks the phasor by step on every frame,
            // so damping costs nothing extra.
            c[k] = std::cos(w) * sine.step;
            s[k] = std::sin(w) * sine.step;
            // y starts at 0, so each sine starts at zero phase.
            x[k] = sine.amplitude;  // x + iy turns by w each frame; y is the sine
        }
        for (std::size_t from = 0; from < tone.size(); from += kBlock) {
            const std::size_t to = std::min(tone.size(), from + kBlock);
            for (std::size_t i = from; i < to; ++i) {
                double sum = 0;
                for (std::size_t k = 0; k < kLanes; ++k) {
                    sum += y[k];
                    double nx = x[k] * c[k] - y[k] * s[k];
                    y[k] = x[k] * s[k] + y[k] * c[k];
                    x[k] = nx;
                }
                tone[i] += sum;
            }
            double left = 0;
            for (std::size_t k = 0; k < kLanes; ++k) {
                left += std::fabs(x[k]) + std::fabs(y[k]);
            }
            // Checked only at block ends, per group of four. Once every lane has fallen below the
            // threshold, the rest of the tone gets nothing from this group.
            if (left < kSilentPartial) {
                break;
            }
        }
    }
}

void RenderNote(const Voice& v, const Note& note, std::size_t noteIndex, Audio& out) {
    const auto& table = SineTable();
    const double rate = out.rate;
    const std::size_t frames = out.Frames();
    if (frames == 0) {
        return;
    }
    const auto start = static_cast<long long>(std::llround(note.time * rate));
    // A looping buffer accepts notes that start past its end; they wrap to start % frames further
    // down.
    if (start < 0 || (!out.loop && start >= static_cast<long long>(frames))) {
        return;
    }
    // In a loop a note may ring on into the next lap; everything else stops at the end.
    const std::size_t maxLength = out.loop ? 2 * frames : frames - static_cast<std::size_t>(start);
    // Scratch buffers live on with the thread: fresh large blocks per note cost page faults.
    thread_local std::vector<float> env;
    thread_local std::vector<double> tone;
    // The envelope's length, which may be shorter than maxLength, fixes the length of every later
    // stage.
    Envelope(v, note, rate, frames, maxLength, out.loop, table, env);
    const std::size_t length = env.size();
    if (length == 0) {
        return;
    }

    std::vector<Partial> partials = v.partials;
    if (partials.empty()) {
        partials.push_back(Partial{});
    }
    // With detune at 10 cents, the factor is 2^(10/1200), about 1.0058.
    const double detuneFactor = std::exp2(v.detune / 1200.0);
    const bool bends = v.glide != 0 || v.vibratoDepth != 0;
    // The seed is mixed in 32-bit unsigned arithmetic, so each note of a voice gets its own noise
    // stream that repeats from run to run.
    NoiseSource noise(v.seed * 2654435761u + static_cast<std::uint32_t>(noteIndex) * 40503u + 1u);
    tone.assign(length, 0.0);

    if (v.wave == Wave::Sine && !bends && v.fmIndex == 0) {
        // Most notes: fixed pitch sines.
        std::vector<SteadySine> sines;
        for (const Partial& p : partials) {
            double f = note.frequency * p.ratio;
            double step = p.damping > 0 ? std::exp(-1.0 / (p.damping * rate)) : 1.0;
            // When there are two detuned copies, each gets half the gain, so the pair sums to the
            // partial's amplitude.
            double gain = v.detune != 0 ? 0.5 * p.amplitude : p.amplitude;
            // Partials at or above 45% of the rate are left out to avoid aliasing. At 22050 Hz the
            // limit is 9922.5 Hz.
            if (f < 0.45 * rate) {
                sines.push_back({f, gain, step});
            }
            if (v.detune != 0 && f * detuneFactor < 0.45 * rate) {
                sines.push_back({f * detuneFactor, gain, step});
            }
        }
        AddSteadySines(tone, sines, rate);
    } else if (v.wave == Wave::Noise) {
        for (double& t : tone) {
            t = noise.Next();
        }
    } else {
        const std::size_t count = partials.size();
        std::vector<double> phase(count, 0.0), phase2(count, 0.0), amp(count), ampStep(count);
        for (std::size_t k = 0; k < count; ++k) {
            amp[k] = partials[k].amplitude;
            ampStep[k] =
                partials[k].damping > 0 ? std::exp(-1.0 / (partials[k].damping * rate)) : 1.0;
        }
        const double fmStep = v.fmDecay > 0 ? std::exp(-1.0 / (v.fmDecay * rate)) : 1.0;
        double fmLevel = v.fmIndex, fmPhase = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const double t = i / rate;
            double frequency = note.frequency;
            if (bends) {
                // Glide ramps linearly to its full amount over glideTime and then holds. A glide
                // of 12 semitones doubles the frequency.
                double semis = v.glide * std::min(t / std::max(v.glideTime, 1e-4), 1.0);
                if (v.vibratoDepth != 0 && t > v.vibratoDelay) {
                    // Vibrato fades in over 0.3 s after its delay.
                    double fadeIn = std::min((t - v.vibratoDelay) / 0.3, 1.0);
                    semis += v.vibratoDepth * fadeIn * TableSine(table, Wrap(v.vibratoRate * t));
                }
                frequency *= std::exp2(semis / 12.0);
            }
            double fm = 0;
            if (v.fmIndex != 0) {
                // The FM signal is added to each carrier's phase, in cycles, rather than to its
                // frequency. fmLevel decays by fmStep on every frame.
                fm = fmLevel * TableSine(table, fmPhase);
                fmPhase = Wrap(fmPhase + frequency * v.fmRatio / rate);
                fmLevel *= fmStep;
            }
            double sample = 0;
            for (std::size_t k = 0; k < count; ++k) {
                double f = frequency * partials[k].ratio;
                if (f < 0.45 * rate && std::fabs(amp[k]) > kSilentPartial) {
                    double dt = f / rate;
                    double s = Oscillator(v.wave, table, Wrap(phase[k] + fm), dt);
                    phase[k] = Wrap(phase[k] + dt);
                    if (v.detune != 0) {
                        double dt2 = dt * detuneFactor;
                        s = 0.5 * (s + Oscillator(v.wave, table, Wrap(phase2[k] + fm), dt2));
                        phase2[k] = Wrap(phase2[k] + dt2);
                    }
                    sample += amp[k] * s;
                }
                // A partial's amplitude keeps decaying even while the partial is skipped, so it
                // stays on schedule.
                amp[k] *= ampStep[k];
            }
            tone[i] = sample;
        }
    }
    if (v.breath > 0) {
        // Breath sits in a band around the note, as the air of a flute does.
        Biquad band;
        band.Set(FilterKind::BandPass, 2.0 * note.frequency, 1.5, rate);
        for (double& t : tone) {
            // The breath draws from the same noise stream after the tone, so for a Noise wave it
            // carries on from where that sequence ended.
            t += 2.0 * v.breath * band.Process(noise.Next());
        }
    }
    if (v.filter != FilterKind::None) {
        // Two stages in a row: steeper slopes keep noise soft outside its band.
        Biquad first, second;
        first.Set(v.filter, v.cutoff, v.q, rate);
        // Copies the coefficients and the zeroed history, so both stages start the same.
        second = first;
        const bool sweeps = v.cutoffEnd > 0 && v.sweepTime > 0;
        for (std::size_t i = 0; i < length; ++i) {
            const double t = i / rate;
            // Retuned every 32 frames. The extra 32 frames of slack let the retune at x = 1 still
            // happen, so the sweep lands exactly on cutoffEnd.
            if (sweeps && (i & 31) == 0 && t <= v.sweepTime + 32 / rate) {
                double x = std::min(t / v.sweepTime, 1.0);
                // The cutoff moves geometrically. Halfway through a sweep from 1000 Hz to 4000 Hz
                // it is 2000 Hz.
                double cutoff = v.cutoff * std::pow(v.cutoffEnd / v.cutoff, x);
                first.Set(v.filter, cutoff, v.q, rate);
                second.Set(v.filter, cutoff, v.q, rate);
            }
            tone[i] = second.Process(first.Process(tone[i]));
        }
    }

    const double scale = v.gain * note.velocity;
    double left = scale, right = scale;
    if (out.channels == 2) {
        // Equal-power pan. At pan 0 the angle is pi/4, so cos × sqrt2 = sin × sqrt2 = 1 and centre
        // keeps unity gain; at -1 the left gets sqrt2 and the right gets 0.
        double angle = (std::clamp(v.pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
        left *= std::cos(angle) * std::numbers::sqrt2;
        right *= std::sin(angle) * std::numbers::sqrt2;
    }
    // Notes are added on top of what is already in the buffer, so voices and notes mix by
    // summation.
    std::size_t position = static_cast<std::size_t>(start) % frames;
    for (std::size_t i = 0; i < length; ++i) {
        double sample = tone[i] * env[i];
        float* frame = &out.samples[position * out.channels];
        if (out.channels == 2) {
            frame[0] += static_cast<float>(sample * left);
            frame[1] += static_cast<float>(sample * right);
        } else {
            frame[0] += static_cast<float>(sample * left);
        }
        if (++position == frames) {
            position = 0;  // only a looping buffer gets here: the others end sooner
        }
    }
}

// A small room after the classic comb and all-pass design; one set of lines per channel.
class Reverb {
public:
    Reverb(const ReverbSettings& s, int rate, int channel) {
        static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int kAllPasses[4] = {556, 441, 341, 225};
        // The delay lengths are tuned for 44100 Hz and scaled to the actual rate. At 22050 Hz a
        // comb of 1116 becomes 558; on channel 1 it becomes (1116 + 23) × 0.5 = 569.5, which
        // rounds to 570.
        const double scale = rate / 44100.0;
        const int spread = channel * 23;
        for (int n : kCombs) {
            combs_.push_back(Line(std::max(1L, std::lround((n + spread) * scale))));
        }
        for (int n : kAllPasses) {
            allPasses_.push_back(Line(std::max(1L, std::lround((n + spread) * scale))));
        }
        // Feedback runs from 0.7 to 0.98. Damping runs from 0 to 0.4.
        feedback_ = 0.7 + 0.28 * std::clamp(s.room, 0.0, 1.0);
        damp_ = 0.4 * std::clamp(s.damp, 0.0, 1.0);
    }
    double Process(double input) {
        double x = input * 0.015;
        double sum = 0;
        for (Line& c : combs_) {
            double y = c.buffer[c.index];
            // A one-pole low-pass inside the feedback path, so high frequencies die away faster in
            // the tail.
            c.store = y * (1 - damp_) + c.store * damp_;
            c.buffer[c.index] = x + c.store * feedback_;
            c.index = c.index + 1 == c.buffer.size() ? 0 : c.index + 1;
            sum += y;
        }
        for (Line& a : allPasses_) {
            double b = a.buffer[a.index];
            // An all-pass with a coefficient of 0.5, which spreads echoes in time without
            // colouring the average level.
            a.buffer[a.index] = sum + b * 0.5;
            sum = b - sum;
            a.index = a.index + 1 == a.buffer.size() ? 0 : a.index + 1;
        }
        return sum;
    }

private:
    struct Line {
        explicit Line(long n) : buffer(static_cast<std::size_t>(n), 0.0) {}
        std::vector<double> buffer;
        std::size_t index = 0;
        double store = 0;
    };
    std::vector<Line> combs_, allPasses_;
    double feedback_ = 0.8, damp_ = 0.2;
};

}  // namespace

Audio::Audio(int rate, int channels, std::size_t frames, bool loop)
    : rate(rate), channels(channels), loop(loop), samples(frames * channels, 0.0f) {}

void RenderVoice(const Voice& voice, Audio& out) {
    for (std::size_t n = 0; n < voice.notes.size(); ++n) {
        RenderNote(voice, voice.notes[n], n, out);
    }
}

void ApplyReverb(const ReverbSettings& settings, Audio& audio) {
    if (settings.mix <= 0 || audio.samples.empty()) {
        return;
    }
    const std::size_t frames = audio.Frames();
    const int channels = audio.channels;
    // Wet gain of the classic design at full width, scaled by the mix.
    const double wet = 3.0 * settings.mix;
    for (int c = 0; c < channels; ++c) {
        Reverb reverb(settings, audio.rate, c);
        if (audio.loop) {
            // A first lap fills the lines with the tail the loop's own end leaves behind.
            for (int lap = 0; lap < 3; ++lap) {
                for (std::size_t i = 0; i < frames; ++i) {
                    reverb.Process(audio.samples[i * channels + c]);
                }
                // Warming stops once more than 4 seconds have gone through. A 1-second loop gets
                // all 3 laps; a 3-second loop stops after 2.
                if (frames * (lap + 1) > static_cast<std::size_t>(audio.rate) * 4) {
                    break;
                }
            }
        }
        // The input of the mono mix feeds both channels' rooms alike.
        std::vector<float> dry(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            dry[i] = audio.samples[i * channels + c];
        }
        // The output is the dry sample plus 3 × mix times the room, worked out for one channel at
        // a time.
        for (std::size_t i = 0; i < frames; ++i) {
            audio.samples[i * channels + c] =
                static_cast<float>(dry[i] + wet * reverb.Process(dry[i]));
        }
    }
}

void FadeTail(Audio& audio, double seconds) {
    const std::size_t frames = audio.Frames();
    // The fade is capped at the whole buffer. When seconds × rate is below one frame, n is 0 and
    // nothing changes.
    const std::size_t n = std::min(frames, static_cast<std::size_t>(seconds * audio.rate));
    for (std::size_t i = 0; i < n; ++i) {
        // Half a cosine from just below 1 down to 0 on the last frame.
        auto g = static_cast<float>(0.5 + 0.5 * std::cos(std::numbers::pi * (i + 1) / n));
        std::size_t frame = frames - n + i;
        for (int c = 0; c < audio.channels; ++c) {
            audio.samples[frame * audio.channels + c] *= g;
        }
    }
}

double Peak(const Audio& audio) {
    double peak = 0;
    for (float s : audio.samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    }
    return peak;
}

void Normalise(Audio& audio, double peak) {
    double current = Peak(audio);
    if (current <= 0) {
        return;
    }
    // For example, a current peak of 0.5 and a target of 0.9 give a gain of 1.8.
    const auto gain = static_cast<float>(peak / current);
    for (float& s : audio.samples) {
        s *= gain;
    }
}

double LoopFrequency(double frequency, double loopSeconds) {
    // Rounds to the nearest whole number of cycles, at least one. At 100.4 Hz with a 0.5 s loop
    // that is 50.2 cycles, rounded to 50, which gives 100 Hz.
    double cycles = std::max(1.0, std::round(frequency * loopSeconds));
    return cycles / loopSeconds;
}

}  // namespace AudioTool
