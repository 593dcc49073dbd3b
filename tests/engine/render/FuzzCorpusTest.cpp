/*
 * Replays stored fuzzing inputs through the decoders the fuzz targets call, one folder per target
 * under the test data directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/FuzzInputs.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the file whole in binary mode; an unreadable file yields an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replays the fuzz targets' corpora: seeds ("seed_*") must decode, every other input (crashes
// found while fuzzing) must merely be survived.
template <typename Decode>
void Replay(const char* folder, Decode decode) {
    const fs::path root = fs::path(DEWDROP_TEST_DATA) / "fuzz" / folder;
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::vector<std::uint8_t> bytes = ReadAll(entry.path());
        const bool decoded = decode(bytes.data(), bytes.size());
        // rfind from position 0 can only match at the start, so this is a prefix test on the file
        // name.
        if (entry.path().filename().string().rfind("seed_", 0) == 0) {
            ++seeds;
            EXPECT_TRUE(decoded) << entry.path();
        }
    }
    // Requiring at least one seed makes an empty folder fail instead of passing with nothing
    // checked.
    EXPECT_GT(seeds, 0) << root;
}

TEST(FuzzCorpusTest, ImageReadersSurviveEveryKeptInput) {
    for (const char* type : {"bmp", "tga", "jpg"}) {
        // The lambda captures type so the decoder is told which format each folder holds.
        Replay((std::string("image_") + type).c_str(),
               [type](const std::uint8_t* data, std::size_t size) {
                   return DewdropFuzz::DecodeImage(data, size, type);
               });
    }
}

TEST(FuzzCorpusTest, ShaderDescriptorReaderSurvivesEveryKeptInput) {
    Replay("shader_descriptor", [](const std::uint8_t* data, std::size_t size) {
        return DewdropFuzz::DecodeShaderDescriptor(data, size);
    });
}

}  // namespace
