#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/ReaderFuzzInputs.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replays every reader's fuzz corpus: seeds ("seed_*") must be read, every other input (one
// that once crashed or hung a reader) must merely be survived.
TEST(ReaderCorpusTest, EveryReaderSurvivesEveryKeptInput) {
    for (const auto& [name, decode] : DewdropFuzz::ReaderTargets()) {
        const fs::path root = fs::path(DEWDROP_TEST_DATA) / "fuzz" / name;
        int seeds = 0;
        for (const auto& entry : fs::directory_iterator(root)) {
            const std::vector<std::uint8_t> bytes = ReadAll(entry.path());
            const bool decoded = decode(bytes.data(), bytes.size());
            if (entry.path().filename().string().rfind("seed_", 0) == 0) {
                ++seeds;
                EXPECT_TRUE(decoded) << entry.path();
            }
        }
        EXPECT_GT(seeds, 0) << root;
    }
}

}  // namespace
