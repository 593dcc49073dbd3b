/*
 * Replays every input file kept under the fuzz test data folders through the model and particle
 * system decoders, so each seed and each saved crash input must be decoded again without failing
 * the run. A decoder may reject an input; the tests only ask for a minimum number of accepted
 * files, which the good seed files provide.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/ModelFuzzInputs.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every input the fuzzers kept (seeds and the crashes they found) must pass again.
template <typename Decode>
void Replay(const std::string& folder, Decode decode, unsigned* accepted) {
    // The folder sits under DEWDROP_TEST_DATA. If it is missing, ASSERT_TRUE returns from Replay
    // at once, so no file is read and the count check below is skipped.
    const std::filesystem::path root = std::filesystem::path(DEWDROP_TEST_DATA) / "fuzz" / folder;
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    unsigned count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        const auto bytes = ReadAll(entry.path());
        if (decode(bytes.data(), bytes.size())) {
            ++*accepted;
        }
        ++count;
    }
    EXPECT_GT(count, 0u);
}

}  // namespace

TEST(ModelFuzzCorpus, ModelInputsPass) {
    unsigned accepted = 0;
    Replay("model", DewdropFuzz::DecodeModel, &accepted);
    EXPECT_GE(accepted, 3u);  // the seeds are good files
}

TEST(ModelFuzzCorpus, ParticleSystemInputsPass) {
    unsigned accepted = 0;
    Replay("particle_system", DewdropFuzz::DecodeParticleSystem, &accepted);
    EXPECT_GE(accepted, 2u);
}
