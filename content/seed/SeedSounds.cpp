// Seed sound: a short glassy chime, as Ogg Vorbis and as WAV.
#include <cmath>
#include <numbers>

#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/SoundWriter.h"

using namespace ContentTools;

CONTENT_GENERATOR(seed_sounds) {
    const uint32_t rate = 22050;
    // 22050 / 4 = 5512 samples, which is a quarter second.
    std::vector<float> samples(rate / 4);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = float(i) / float(rate);
        // The attack reaches full volume at 2.5 ms, and the exponential decay falls to about 0.05
        // by 0.25 s.
        const float envelope = std::exp(-12 * t) * std::min(1.0f, t * 400);
        // The second partial is at twice the frequency and weighted 0.3, so the peak stays below
        // 0.4 * 1.3 = 0.52.
        samples[i] = 0.4f * envelope *
                     (std::sin(2 * std::numbers::pi_v<float> * 1318.5f * t) +
                      0.3f * std::sin(2 * std::numbers::pi_v<float> * 2637 * t));
    }
    ctx.tree.Add("test\\chime.ogg", SoundWriter::Ogg(samples, 1, rate));
    ctx.tree.Add("test\\chime.wav", SoundWriter::Wav(samples, 1, rate));
}
