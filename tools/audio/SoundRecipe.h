#pragma once

#include <vector>

#include "tools/audio/Recipe.h"
#include "tools/audio/Synth.h"

namespace AudioTool {

// A sound effect as its recipe describes it.
struct SoundDesign {
    int rate = 22050;
    int channels = 1;
    double length = 0;  // seconds
    bool loop = false;
    double fade = 0.01;  // seconds of fade at the end of a one-shot sound
    ReverbSettings reverb;
    std::vector<Voice> voices;
};

// Applies one instrument line ("wave", "env", "note", ...) to a voice; false when the key is
// not one of them.
bool ApplyVoiceLine(const RecipeLine& line, Voice& voice);
SoundDesign ParseSoundRecipe(const std::vector<RecipeLine>& lines);
Audio RenderSound(const SoundDesign& design);

}  // namespace AudioTool
