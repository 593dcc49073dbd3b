#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/audio/Recipe.h"
#include "tools/audio/Synth.h"

namespace AudioTool {

// A music track as its recipe describes it: the frame of the piece and its instruments; the
// notes themselves are composed from the seed.
struct MusicDesign {
    std::uint32_t seed = 1;
    double tempo = 80;  // beats per minute
    int meter = 4;      // beats per bar
    double root = 62;   // MIDI number of the key note
    std::string mode = "major";
    int sectionBars = 4;
    std::vector<std::string> form;  // section names in playing order
    // Per section name: role ("lead", "arp", "pad", "bass", "sparkle") -> instrument name.
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::map<std::string, Voice> instruments;
    ReverbSettings reverb;
    int rate = 44100;

    double Seconds() const;
};

MusicDesign ParseMusicRecipe(const std::vector<RecipeLine>& lines, const std::string& name);
// The instruments with the notes composed for them from the seed.
std::map<std::string, Voice> ComposeVoices(const MusicDesign& design);
// Composes and renders the track as a seamless stereo loop.
Audio ComposeMusic(const MusicDesign& design);

}  // namespace AudioTool
