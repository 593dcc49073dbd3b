// The sounds and music: every recipe under content/audio is synthesised into its Ogg
// Vorbis file inside the content tree, so the data folder is complete after one content
// run (a separate step writing into Data afterwards was lost whenever content ran again).
#include <algorithm>
#include <future>
#include <thread>

#include "tools/audio/AudioGenerator.h"
#include "tools/contentlib/ContentRegistry.h"

CONTENT_GENERATOR(audio) {
    const std::string folder = (ctx.sourceFolder / "audio").string();
    const std::vector<std::string> recipes = AudioTool::FindRecipes(folder);
    // Rendering dominates the content run; recipes are independent, the tree is filled
    // in recipe order afterwards so the output never depends on the thread timing.
    const unsigned jobs = std::max(1u, std::min(2u, std::thread::hardware_concurrency()));
    std::vector<AudioTool::EncodedFile> files(recipes.size());
    for (size_t first = 0; first < recipes.size(); first += jobs) {
        std::vector<std::future<AudioTool::EncodedFile>> running;
        for (size_t i = first; i < std::min(recipes.size(), first + jobs); ++i) {
            running.push_back(
                std::async(std::launch::async, AudioTool::EncodeRecipe, folder, recipes[i]));
        }
        for (size_t k = 0; k < running.size(); ++k) {
            files[first + k] = running[k].get();
        }
    }
    for (auto& file : files) {
        ctx.tree.Add(file.name, std::move(file.bytes));
    }
}
