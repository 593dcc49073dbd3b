/*
 * Feeds every stored fuzzing input for the WAV and OGG readers through the shared fuzz body, then
 * pins the value it returns for one known seed of each kind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/engine/sound/fuzz/SoundReaderFuzzBody.h"

namespace {

// directory_iterator yields entries in no set order, so the paths are sorted to keep runs alike.
std::vector<std::filesystem::path> Corpus(const char* kind) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(DEWDROP_TEST_DATA) / "sound" / "fuzz" / kind)) {
        paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The fuzzers' corpora, kept as regression inputs: every file loads or is refused cleanly.
TEST(SoundReaderCorpus, WavInputsReadToTheirEnd) {
    auto paths = Corpus("wav");
    ASSERT_FALSE(paths.empty());
    for (const auto& path : paths) {
        auto bytes = Bytes(path);
        // The trace names the input when a read fails.
        SCOPED_TRACE(path.filename().string());
        SoundFuzz::ReadSoundFile<VarnelEngine::SoundFileReaderWAV>(bytes.data(), bytes.size());
    }
    // The corpus folder also holds named seeds; the plain 16-bit WAV seed must give 64, so a
    // reader that quietly reads nothing still fails.
    auto plain = Bytes(paths.front().parent_path() / "seed_plain16.wav");
    EXPECT_EQ(
        SoundFuzz::ReadSoundFile<VarnelEngine::SoundFileReaderWAV>(plain.data(), plain.size()),
        64u);
}

TEST(SoundReaderCorpus, OggInputsReadToTheirEnd) {
    auto paths = Corpus("ogg");
    ASSERT_FALSE(paths.empty());
    for (const auto& path : paths) {
        auto bytes = Bytes(path);
        SCOPED_TRACE(path.filename().string());
        SoundFuzz::ReadSoundFile<VarnelEngine::SoundFileReaderOGG>(bytes.data(), bytes.size());
    }
    auto mono = Bytes(paths.front().parent_path() / "seed_mono.ogg");
    // The mono OGG seed must give 22050.
    EXPECT_EQ(SoundFuzz::ReadSoundFile<VarnelEngine::SoundFileReaderOGG>(mono.data(), mono.size()),
              22050u);
}

}  // namespace
