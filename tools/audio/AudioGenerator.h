#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/audio/Synth.h"

namespace AudioTool {

// Every file peaks at this level (-3 dBFS), leaving the encoder room so nothing clips.
constexpr double kPeakLevel = 0.708;
constexpr float kEffectQuality = 0.4f;
constexpr float kMusicQuality = 0.3f;

struct GeneratedFile {
    std::string output;  // relative to the output folder, "/" separated
    double seconds = 0;
    bool loop = false;
    std::size_t bytes = 0;
    double milliseconds = 0;  // time taken
};

// Recipe files below the folder, relative and sorted: "<folder>/<name>.snd" for a sound
// effect, "<folder>/<name>.mus" for a music track.
std::vector<std::string> FindRecipes(const std::string& recipeFolder);
// "menu/button_click.snd" -> "audio/menu/button_click.ogg".
std::string OutputName(const std::string& recipe);
// Renders one recipe, normalised; throws RecipeError for a bad recipe.
Audio RenderRecipe(const std::string& recipeFolder, const std::string& recipe);
// One recipe made into the bytes of its Ogg Vorbis file; the name is the content name
// ("audio\menu\button_click.ogg"), so another content build can take the file as it is.
struct EncodedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
    double seconds = 0;
    bool loop = false;
};
EncodedFile EncodeRecipe(const std::string& recipeFolder, const std::string& recipe);
GeneratedFile GenerateFile(const std::string& recipeFolder, const std::string& recipe,
                           const std::string& outputFolder);
// Generates the recipes (all of them when the list is empty) on up to `jobs` threads. The
// first failure is raised after the other files are done.
std::vector<GeneratedFile> GenerateAll(const std::string& recipeFolder,
                                       const std::string& outputFolder,
                                       std::vector<std::string> recipes, unsigned jobs);

}  // namespace AudioTool
