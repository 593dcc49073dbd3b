/*
 * Turns sound and music recipe files into Vorbis-encoded audio. A recipe is rendered as a sound or
 * composed as music by its extension, checked for silence and normalised to a peak level;
 * EncodeRecipe encodes it and re-normalises once if decoding shows the peak moved. GenerateFile
 * writes the bytes under an audio/ path in the output folder, and GenerateAll runs it over many
 * recipes on a pool of threads sharing an atomic counter, rethrowing the first failure in recipe
 * order.
 */
#include "tools/audio/AudioGenerator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "tools/audio/Composer.h"
#include "tools/audio/Recipe.h"
#include "tools/audio/SoundRecipe.h"
#include "tools/audio/VorbisEncoder.h"

namespace AudioTool {

namespace fs = std::filesystem;

namespace {

bool IsMusic(const std::string& recipe) {
    return fs::path(recipe).extension() == ".mus";
}

// A stream serial that depends on the file name only, so output bytes repeat exactly.
int Serial(const std::string& name) {
    // Hashes each byte by xor then multiply, wrapping modulo 2^32, and clears the top bit so the
    // int is never negative.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h = (h ^ c) * 16777619u;
    }
    return static_cast<int>(h & 0x7FFFFFFF);
}

}  // namespace

std::vector<std::string> FindRecipes(const std::string& recipeFolder) {
    std::vector<std::string> recipes;
    if (!fs::is_directory(recipeFolder)) {
        throw RecipeError(recipeFolder + ": no such folder");
    }
    for (const auto& entry : fs::recursive_directory_iterator(recipeFolder)) {
        auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".snd" || ext == ".mus")) {
            // Stored relative to the folder with forward slashes, and sorted below so the order
            // doesn't depend on the directory walk.
            recipes.push_back(fs::relative(entry.path(), recipeFolder).generic_string());
        }
    }
    std::sort(recipes.begin(), recipes.end());
    return recipes;
}

std::string OutputName(const std::string& recipe) {
    fs::path p(recipe);
    p.replace_extension(".ogg");
    // e.g. sfx/click.snd becomes audio/sfx/click.ogg.
    return "audio/" + p.generic_string();
}

Audio RenderRecipe(const std::string& recipeFolder, const std::string& recipe) {
    const std::string path = (fs::path(recipeFolder) / recipe).string();
    std::vector<RecipeLine> lines = ReadRecipe(path);
    if (lines.empty()) {
        throw RecipeError(path + ": the recipe is empty");
    }
    Audio audio = IsMusic(recipe) ? ComposeMusic(ParseMusicRecipe(lines, path))
                                  : RenderSound(ParseSoundRecipe(lines));
    // A recipe that renders to silence is rejected before normalising.
    if (Peak(audio) <= 0) {
        throw RecipeError(path + ": the recipe makes no sound");
    }
    Normalise(audio, kPeakLevel);
    return audio;
}

EncodedFile EncodeRecipe(const std::string& recipeFolder, const std::string& recipe) {
    Audio audio = RenderRecipe(recipeFolder, recipe);
    EncodedFile file;
    const std::string output = OutputName(recipe);
    file.name = output;
    // The file name uses backslashes, e.g. audio\sfx\click.ogg, while the serial is still hashed
    // from the forward-slash name.
    std::replace(file.name.begin(), file.name.end(), '/', '\\');
    file.seconds = audio.Seconds();
    file.loop = audio.loop;
    const float quality = IsMusic(recipe) ? kMusicQuality : kEffectQuality;
    file.bytes = EncodeVorbis(audio, quality, Serial(output));
    // Coding shifts sharp peaks; scale once more so that the decoded file meets the level.
    double decoded = DecodedPeak(file.bytes);
    // Re-encodes only when the decoded peak is off by more than 4%, once and without a second
    // check: if decoding gives 1.1 × kPeakLevel, the audio is normalised to kPeakLevel / 1.1.
    if (decoded > 0 && std::fabs(decoded / kPeakLevel - 1.0) > 0.04) {
        Normalise(audio, kPeakLevel * kPeakLevel / decoded);
        file.bytes = EncodeVorbis(audio, quality, Serial(output));
    }
    return file;
}

GeneratedFile GenerateFile(const std::string& recipeFolder, const std::string& recipe,
                           const std::string& outputFolder) {
    auto started = std::chrono::steady_clock::now();
    EncodedFile encoded = EncodeRecipe(recipeFolder, recipe);
    const std::vector<std::uint8_t>& bytes = encoded.bytes;
    GeneratedFile result;
    result.output = OutputName(recipe);
    result.seconds = encoded.seconds;
    result.loop = encoded.loop;
    result.bytes = bytes.size();

    // Written beside the target and renamed, so a failed run leaves no half file behind.
    fs::path target = fs::path(outputFolder) / result.output;
    fs::create_directories(target.parent_path());
    fs::path temporary = target;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // The stream is checked before it closes at the end of this block, so a failed write
        // throws before the rename.
        if (!out) {
            throw std::runtime_error(temporary.string() + ": cannot be written");
        }
    }
    fs::rename(temporary, target);
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return result;
}

std::vector<GeneratedFile> GenerateAll(const std::string& recipeFolder,
                                       const std::string& outputFolder,
                                       std::vector<std::string> recipes, unsigned jobs) {
    if (recipes.empty()) {
        recipes = FindRecipes(recipeFolder);
    }
    // The long music tracks go first so the threads finish together.
    std::stable_sort(
        recipes.begin(), recipes.end(),
        [](const std::string& a, const std::string& b) { return IsMusic(a) && !IsMusic(b); });
    std::vector<GeneratedFile> results(recipes.size());
    std::vector<std::exception_ptr> errors(recipes.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // Each thread claims the next unclaimed index until none remain; each slot of results and
        // errors is written by one thread only, so they need no lock.
        for (std::size_t i; (i = next++) < recipes.size();) {
            try {
                results[i] = GenerateFile(recipeFolder, recipes[i], outputFolder);
            } catch (...) {
                // Kept per recipe, so every other recipe is still attempted.
                errors[i] = std::current_exception();
            }
        }
    };
    // At least one job and no more than the recipe count; the calling thread is one of them.
    jobs = std::clamp(jobs, 1u, static_cast<unsigned>(std::max<std::size_t>(recipes.size(), 1)));
    std::vector<std::thread> threads;
    for (unsigned j = 1; j < jobs; ++j) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& t : threads) {
        t.join();
    }
    // Only the first failure in recipe order is rethrown, after all threads have joined.
    for (const std::exception_ptr& e : errors) {
        if (e) {
            std::rethrow_exception(e);
        }
    }
    // Results come back sorted by output name, not in the work order above.
    std::sort(results.begin(), results.end(),
              [](const GeneratedFile& a, const GeneratedFile& b) { return a.output < b.output; });
    return results;
}

}  // namespace AudioTool
