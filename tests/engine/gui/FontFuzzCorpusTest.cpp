#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/FontFuzzInputs.h"

// Every input the font fuzzer kept must pass again: seeds ("seed_*") are read, the rest are
// refused or read without fault.
TEST(FontFuzzCorpus, InputsPass) {
    const std::filesystem::path root = std::filesystem::path(DEWDROP_TEST_DATA) / "fuzz" / "font";
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    unsigned seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        const bool accepted = DewdropFuzz::DecodeFont(bytes.data(), bytes.size());
        if (entry.path().filename().string().rfind("seed_", 0) == 0) {
            EXPECT_TRUE(accepted) << entry.path();
            ++seeds;
        }
    }
    EXPECT_GE(seeds, 3u);
}
