/*
 * Parses sound-effect recipes into a SoundDesign and renders it. ApplyVoiceLine handles the
 * instrument keys shared with music recipes and reports whether it took a line, so each caller
 * tries it first and falls back to its own keys. ParseSoundRecipe collects voices opened by
 * "voice" lines plus the file-wide settings. RenderSound mixes the voices into one buffer, then
 * adds reverb and, unless the sound loops, fades the tail.
 */
#include "tools/audio/SoundRecipe.h"

#include <cmath>

namespace AudioTool {

namespace {

// Only the five listed names are waves; any other word fails the line.
Wave ParseWave(const RecipeLine& line) {
    line.ExpectArgs(1, 1);
    const std::string& w = line.args[0];
    if (w == "sine")
        return Wave::Sine;
    if (w == "triangle")
        return Wave::Triangle;
    if (w == "saw")
        return Wave::Saw;
    if (w == "square")
        return Wave::Square;
    if (w == "noise")
        return Wave::Noise;
    line.Fail("unknown wave \"" + w + "\"");
}

FilterKind ParseFilter(const RecipeLine& line, const std::string& f) {
    if (f == "lowpass")
        return FilterKind::LowPass;
    if (f == "highpass")
        return FilterKind::HighPass;
    if (f == "bandpass")
        return FilterKind::BandPass;
    line.Fail("unknown filter \"" + f + "\"");
}

// Rejects only negative values; zero passes, as the message says.
double Positive(const RecipeLine& line, std::size_t index) {
    double v = line.Number(index);
    if (v < 0) {
        line.Fail("\"" + line.key + "\" needs values of 0 or more");
    }
    return v;
}

}  // namespace

// For a key that is not an instrument key it returns false and changes nothing, leaving the line
// to the caller's own keys.
bool ApplyVoiceLine(const RecipeLine& line, Voice& v) {
    const std::string& k = line.key;
    if (k == "wave") {
        v.wave = ParseWave(line);
    } else if (k == "partial") {  // ratio amplitude [damping]
        // The ratio must not be negative, while the amplitude may be. A missing damping is 0.
        line.ExpectArgs(2, 3);
        v.partials.push_back(Partial{Positive(line, 0), line.Number(1),
                                     line.args.size() > 2 ? Positive(line, 2) : 0});
    } else if (k == "env") {  // attack decay sustain release
        line.ExpectArgs(4, 4);
        v.attack = Positive(line, 0), v.decay = Positive(line, 1);
        v.sustain = Positive(line, 2), v.release = Positive(line, 3);
    } else if (k == "gain") {
        line.ExpectArgs(1, 1);
        v.gain = Positive(line, 0);
    } else if (k == "pan") {
        line.ExpectArgs(1, 1);
        // Pan is not limited here; any finite value passes.
        v.pan = line.Number(0);
    } else if (k == "glide") {  // semitones seconds
        line.ExpectArgs(2, 2);
        // The glide in semitones may be negative, but its time may not.
        v.glide = line.Number(0), v.glideTime = Positive(line, 1);
    } else if (k == "vibrato") {  // rate depth [delay]
        line.ExpectArgs(2, 3);
        v.vibratoRate = Positive(line, 0), v.vibratoDepth = Positive(line, 1);
        v.vibratoDelay = line.args.size() > 2 ? Positive(line, 2) : 0;
    } else if (k == "tremolo") {  // rate depth
        line.ExpectArgs(2, 2);
        v.tremoloRate = Positive(line, 0), v.tremoloDepth = Positive(line, 1);
    } else if (k == "detune") {
        line.ExpectArgs(1, 1);
        v.detune = line.Number(0);
    } else if (k == "fm") {  // ratio index [decay]
        line.ExpectArgs(2, 3);
        v.fmRatio = Positive(line, 0), v.fmIndex = Positive(line, 1);
        v.fmDecay = line.args.size() > 2 ? Positive(line, 2) : 0;
    } else if (k == "breath") {
        line.ExpectArgs(1, 1);
        v.breath = Positive(line, 0);
    } else if (k == "filter") {  // kind cutoff [q [end sweepTime]]
        line.ExpectArgs(2, 5);
        // Three layouts are accepted: kind and cutoff; plus q; plus q, end cutoff and sweep time.
        // Four values would give half a sweep and fail. Without the sweep values, cutoffEnd and
        // sweepTime keep what they held before this line.
        if (line.args.size() == 4) {
            line.Fail("a filter sweep needs its end cutoff and its time");
        }
        v.filter = ParseFilter(line, line.args[0]);
        v.cutoff = Positive(line, 1);
        // q defaults to 0.707 when it is left out.
        v.q = line.args.size() > 2 ? Positive(line, 2) : 0.707;
        if (line.args.size() == 5) {
            v.cutoffEnd = Positive(line, 3), v.sweepTime = Positive(line, 4);
        }
    } else if (k == "seed") {
        line.ExpectArgs(1, 1);
        v.seed = static_cast<std::uint32_t>(Positive(line, 0));
    } else if (k == "note") {  // time pitch [duration [velocity]]
        line.ExpectArgs(2, 4);
        Note n;
        // When left out, duration is 0 and velocity is 1.
        n.time = Positive(line, 0);
        n.frequency = line.Pitch(1);
        n.duration = line.args.size() > 2 ? Positive(line, 2) : 0;
        n.velocity = line.args.size() > 3 ? Positive(line, 3) : 1;
        v.notes.push_back(n);
    } else if (k == "arp") {  // start step duration velocity pitch...
        if (line.args.size() < 5) {
            line.Fail("\"arp\" needs start, step, duration, velocity and at least one note");
        }
        double start = Positive(line, 0), step = Positive(line, 1);
        // Pitches start at the fifth value, and each note sits step × its position after start,
        // with the same duration and velocity. Example: "arp 0 0.1 0.2 0.8 C5 E5 G5" gives notes
        // at 0, 0.1 and 0.2.
        for (std::size_t i = 4; i < line.args.size(); ++i) {
            Note n;
            n.time = start + step * static_cast<double>(i - 4);
            n.frequency = line.Pitch(i);
            n.duration = Positive(line, 2);
            n.velocity = Positive(line, 3);
            v.notes.push_back(n);
        }
    } else {
        return false;
    }
    return true;
}

SoundDesign ParseSoundRecipe(const std::vector<RecipeLine>& lines) {
    SoundDesign d;
    Voice* voice = nullptr;
    for (const RecipeLine& line : lines) {
        const std::string& k = line.key;
        // Each "voice" opens a new voice that the following instrument keys fill in. Its default
        // seed is its 1-based position, so voices differ unless a seed is set.
        if (k == "voice") {
            line.ExpectArgs(0, 0);
            d.voices.emplace_back();
            // emplace_back may move the vector's elements, so the pointer is taken again from
            // back() after each insert.
            voice = &d.voices.back();
            voice->seed = static_cast<std::uint32_t>(d.voices.size());
        } else if (voice && ApplyVoiceLine(line, *voice)) {
        } else if (k == "length") {
            // Design keys are recognised before and after voices alike. A voice key before the
            // first voice reaches the unknown-key error, which then carries a hint.
            line.ExpectArgs(1, 1);
            d.length = Positive(line, 0);
        } else if (k == "loop") {
            line.ExpectArgs(1, 1);
            // Any nonzero number turns looping on; "stereo" uses the same rule.
            d.loop = line.Number(0) != 0;
        } else if (k == "rate") {
            line.ExpectArgs(1, 1);
            d.rate = static_cast<int>(line.Number(0));
            if (d.rate != 22050 && d.rate != 44100) {
                line.Fail("the rate must be 22050 or 44100");
            }
        } else if (k == "stereo") {
            line.ExpectArgs(1, 1);
            d.channels = line.Number(0) != 0 ? 2 : 1;
        } else if (k == "fade") {
            line.ExpectArgs(1, 1);
            d.fade = Positive(line, 0);
        } else if (k == "reverb") {  // mix room damp
            line.ExpectArgs(3, 3);
            d.reverb = ReverbSettings{Positive(line, 0), Positive(line, 1), Positive(line, 2)};
        } else {
            line.Fail(voice ? "unknown key \"" + k + "\""
                            : "unknown key \"" + k + "\" (instrument keys follow \"voice\")");
        }
    }
    // These checks run after all lines, so "length" may come anywhere, and the error is reported
    // at the first line. An empty recipe skips both checks and returns the defaults.
    if (d.length <= 0 && !lines.empty()) {
        lines.front().Fail("the recipe has no \"length\"");
    }
    if (d.voices.empty() && !lines.empty()) {
        lines.front().Fail("the recipe has no \"voice\"");
    }
    return d;
}

Audio RenderSound(const SoundDesign& d) {
    // Example: 0.5 s at 22050 Hz gives 11025 frames.
    auto frames = static_cast<std::size_t>(std::llround(d.length * d.rate));
    Audio audio(d.rate, d.channels, frames, d.loop);
    // Each voice is a copy, so the loop adjustment below leaves the design unchanged.
    for (Voice v : d.voices) {
        if (d.loop) {
            // Tones that hold across the seam must finish whole cycles within the loop.
            for (Note& n : v.notes) {
                n.frequency = LoopFrequency(n.frequency, audio.Seconds());
            }
        }
        RenderVoice(v, audio);
    }
    // Reverb goes over the mixed voices. The fade comes after it, so the reverb tail fades too; a
    // looping sound skips the fade.
    ApplyReverb(d.reverb, audio);
    if (!d.loop) {
        FadeTail(audio, d.fade);
    }
    return audio;
}

}  // namespace AudioTool
