/*
 * Checks the generated game audio set end to end. The suite generates every file once into a
 * temporary folder and decodes each one with libvorbisfile, and the tests then check which files
 * exist, their level, length, channel count, loop seams, byte-for-byte repeatability and how the
 * game's own reader takes them. Standalone tests cover the recipe parser, pitch names, looped
 * rendering and the seeded composer.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/files/FileManager.h"
#include "engine/kernel/MessageManager.h"
#include "engine/sound/SoundFileReaderOGG.h"
#include "tools/audio/AudioGenerator.h"
#include "tools/audio/Composer.h"
#include "tools/audio/Recipe.h"
#include "tools/audio/SoundRecipe.h"

namespace fs = std::filesystem;
using namespace AudioTool;

namespace {

// One decoded file. Frames is the sample count per channel, and 0 when nothing could be opened.
struct Decoded {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    std::vector<short> samples;  // interleaved
    std::size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Decodes to 16-bit signed little-endian PCM. A file that fails to open or read leaves ok false,
// which the level test asserts on.
Decoded Decode(const fs::path& file) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(file.string().c_str(), &vf) != 0) {
        return d;
    }
    vorbis_info* info = ov_info(&vf, -1);
    d.channels = info->channels;
    d.rate = info->rate;
    char buffer[8192];
    int section = 0;
    for (;;) {
        // n is a byte count, so n / 2 samples are appended.
        long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            ov_clear(&vf);
            return d;
        }
        const short* s = reinterpret_cast<const short*>(buffer);
        d.samples.insert(d.samples.end(), s, s + n / 2);
    }
    ov_clear(&vf);
    d.ok = true;
    return d;
}

std::vector<std::uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file the game's sound tables name, with whether it loops.
const std::map<std::string, bool>& Expected() {
    // Built once, on first use: menu effects, game effects and music, with the loop flag each is
    // expected to carry.
    static const std::map<std::string, bool> files = [] {
        std::map<std::string, bool> f;
        for (const char* n : {"button_select_0", "button_select_1", "button_click",
                              "edit_box_print", "window_appear", "window_disappear", "upgrade"}) {
            f[std::string("audio/menu/") + n + ".ogg"] = false;
        }
        for (const char* n : {"volume_slider", "charge_score", "charge_mana"}) {
            f[std::string("audio/menu/") + n + ".ogg"] = true;
        }
        for (int i = 0; i < 9; ++i) {
            f["audio/game/character_paise_" + std::to_string(i) + ".ogg"] = false;
        }
        for (int i = 0; i < 5; ++i) {
            f["audio/game/combination_" + std::to_string(i) + ".ogg"] = false;
        }
        for (const char* n : {"bad_swap", "bonus_color_destruction",
                              "bonus_combination_destruction", "bonus_item_destruction", "deselect",
                              "level_begin", "level_end", "level_failed", "select", "swap"}) {
            f[std::string("audio/game/") + n + ".ogg"] = false;
        }
        for (const char* n : {"menu", "game0", "game1"}) {
            f[std::string("audio/music/") + n + ".ogg"] = true;
        }
        return f;
    }();
    return files;
}

bool IsMusic(const std::string& name) {
    // A prefix test: rfind from position 0 can match only at the start.
    return name.rfind("audio/music/", 0) == 0;
}

class AudioSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps parallel runs apart, and anything left by an earlier run of the
        // same id is removed first.
        root_ = fs::temp_directory_path() / ("dewdrop_audio_test_" + std::to_string(getpid()));
        fs::remove_all(root_);
        files_ = GenerateAll(DEWDROP_AUDIO_RECIPES, (root_ / "data").string(), {}, 2);
        for (const GeneratedFile& f : files_) {
            // Keyed by the output path relative to data, the same key the tests use for Expected.
            decoded_[f.output] = Decode(root_ / "data" / f.output);
        }
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    static fs::path root_;
    static std::vector<GeneratedFile> files_;
    static std::map<std::string, Decoded> decoded_;
};

fs::path AudioSetTest::root_;
std::vector<GeneratedFile> AudioSetTest::files_;
std::map<std::string, Decoded> AudioSetTest::decoded_;

TEST_F(AudioSetTest, MakesExactlyTheFilesOfTheSoundTables) {
    std::set<std::string> made;
    for (const GeneratedFile& f : files_) {
        made.insert(f.output);
        EXPECT_TRUE(fs::is_regular_file(root_ / "data" / f.output)) << f.output;
        // A file missing from the table expects no loop here; the set comparison below then fails
        // it as well.
        EXPECT_EQ(f.loop, Expected().count(f.output) && Expected().at(f.output)) << f.output;
    }
    std::set<std::string> expected;
    for (const auto& [name, loop] : Expected()) {
        expected.insert(name);
    }
    EXPECT_EQ(made, expected);
    EXPECT_TRUE(fs::is_directory(root_ / "data")) << "no half-written files are left";
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "data")) {
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }
}

TEST_F(AudioSetTest, EveryFileDecodesLoudAtTheCommonPeakWithoutClipping) {
    // Peaks must land close to the shared level: for a level of 0.5 the target would be 16384,
    // accepting peaks between 13926.4 and 19660.8, and never a full-scale 32767.
    const double target = kPeakLevel * 32768.0;
    for (const auto& [name, d] : decoded_) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(d.ok);
        ASSERT_GT(d.Frames(), 0u);
        int peak = 0;
        double energy = 0;
        for (short s : d.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        double rms = std::sqrt(energy / d.samples.size());
        EXPECT_GT(peak, target * 0.85);
        EXPECT_LT(peak, target * 1.2);
        EXPECT_LT(peak, 32767);
        // The RMS floor, 327.68, rejects files that are nearly silent even when one peak reaches
        // the target.
        EXPECT_GT(rms, 0.01 * 32768) << "too quiet: nearly silent";
    }
}

TEST_F(AudioSetTest, EffectsAreShortStaticSoundsAndMusicIsLongStereoStreams) {
    for (const auto& [name, d] : decoded_) {
        SCOPED_TRACE(name);
        double seconds = static_cast<double>(d.Frames()) / d.rate;
        // Two bytes per 16-bit sample; 786432 bytes is 768 KiB, the bound the game reader test
        // ties to streaming.
        std::size_t pcmBytes = d.samples.size() * 2;
        if (IsMusic(name)) {
            EXPECT_EQ(d.channels, 2);
            EXPECT_GE(seconds, 60.0);
            EXPECT_LE(seconds, 120.0);
            EXPECT_GT(pcmBytes, 786432u);
        } else {
            EXPECT_EQ(d.channels, 1);
            EXPECT_LE(seconds, 4.0);
            // Short sounds are decoded whole into one buffer that every copy shares.
            EXPECT_LE(pcmBytes, 786432u);
        }
    }
}

TEST_F(AudioSetTest, LoopingFilesJoinWithoutAClick) {
    for (const auto& [name, d] : decoded_) {
        // Only files the table marks as looping are checked.
        if (!Expected().count(name) || !Expected().at(name)) {
            continue;
        }
        SCOPED_TRACE(name);
        const std::size_t frames = d.Frames();
        ASSERT_GT(frames, 1u);
        for (int c = 0; c < d.channels; ++c) {
            auto at = [&](std::size_t i) {
                return static_cast<int>(d.samples[i * d.channels + c]);
            };
            // The jump from the last frame back to the first, per channel.
            int seam = std::abs(at(0) - at(frames - 1));
            // A click stands out from the steps around it; bright music moves fast anyway.
            int nearby = 0;
            // The largest step among the first and the last 31 steps, measuring how fast this
            // signal moves anyway.
            for (std::size_t i = 1; i < 32; ++i) {
                nearby = std::max({nearby, std::abs(at(i) - at(i - 1)),
                                   std::abs(at(frames - i) - at(frames - i - 1))});
            }
            // The seam may be twice that step, but never below 328, about 1% of full scale: with
            // nearby 100 the limit is 328, with 500 it is 1000.
            EXPECT_LE(seam, std::max(2 * nearby, 328)) << "channel " << c;
        }
    }
}

TEST_F(AudioSetTest, GenerationIsDeterministic) {
    // A second run with the same arguments into its own folder must give the same file list and
    // the same bytes.
    auto again = GenerateAll(DEWDROP_AUDIO_RECIPES, (root_ / "b").string(), {}, 2);
    ASSERT_EQ(again.size(), files_.size());
    for (const GeneratedFile& f : files_) {
        SCOPED_TRACE(f.output);
        auto a = Bytes(root_ / "data" / f.output);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == Bytes(root_ / "b" / f.output));
    }
}

TEST_F(AudioSetTest, TheGameReaderTakesEveryFileAndStreamsOnlyTheMusic) {
    using namespace VarnelEngine;
    MessageManager log("", "", "Test", false, false);
    FileManager fileManager("Data", &log, root_.string());
    for (const auto& [name, d] : decoded_) {
        SCOPED_TRACE(name);
        std::string contentName = name;
        // Content names use backslashes, as the in-memory name below shows.
        std::replace(contentName.begin(), contentName.end(), '/', '\\');
        SoundFileReaderOGG reader(&fileManager, contentName, &log);
        EXPECT_EQ(reader.GetBitsPerSample(), 16);
        EXPECT_EQ(reader.GetChannels(), d.channels);
        EXPECT_EQ(reader.GetSampleRate(), d.rate);
        // The reader must report the same PCM size as libvorbisfile decoded, two bytes per sample.
        EXPECT_EQ(reader.GetDataSize(), d.samples.size() * 2);
        // Larger than this, a sound is streamed rather than held in one shared buffer.
        EXPECT_EQ(reader.GetDataSize() > 786432u, IsMusic(name));
    }
}

TEST_F(AudioSetTest, InMemoryFilesCarryContentNamesAndTheSameBytes) {
    // Encoded straight from its recipe without writing a file; its name, loop flag and bytes must
    // match what the suite wrote.
    EncodedFile file = EncodeRecipe(DEWDROP_AUDIO_RECIPES, "menu/charge_score.snd");
    EXPECT_EQ(file.name, "audio\\menu\\charge_score.ogg");
    EXPECT_TRUE(file.loop);
    EXPECT_TRUE(file.bytes == Bytes(root_ / "data" / "audio/menu/charge_score.ogg"));
}

TEST(AudioRecipeTest, PitchesReadAsNoteNamesOrMidiNumbers) {
    struct Case {
        const char* text;
        double hz;
    } cases[] = {{"A4", 440.0},     {"C5", 523.2511}, {"F#4", 369.9944},
                 {"Bb3", 233.0819}, {"69", 440.0},    {"C-1", 8.1758}};
    for (const Case& c : cases) {
        // Pitch(1) reads the second argument, after the start time.
        RecipeLine line{"x", 1, "note", {"0", c.text}};
        EXPECT_NEAR(line.Pitch(1), c.hz, 0.01) << c.text;
    }
    // A letter outside A to G, a missing octave, trailing text, an empty string and a non-number
    // are all refused.
    for (const char* bad : {"H4", "C", "C4x", "", "x60"}) {
        RecipeLine line{"x", 1, "note", {"0", bad}};
        EXPECT_THROW(line.Pitch(1), RecipeError) << bad;
    }
}

TEST(AudioRecipeTest, BadRecipesAreRefusedWithFileAndLine) {
    struct Case {
        bool music;
        const char* text;
        const char* where;  // expected start of the message
    } cases[] = {
        {false, "length 0.2\nvoice\nwave sine\nnote 0 C5\nwobble 3\n", "r:5:"},
        {false, "length 0.2\nvoice\nwave hum\n", "r:3:"},
        {false, "length 0.2\nvoice\nnote 0 C5 0.1 loud\n", "r:3:"},
        {false, "length 0.2\nvoice\nfilter lowpass 800 0.7 2000\n", "r:3:"},
        {false, "length -1\nvoice\n", "r:1:"},
        {false, "// only a comment\nvoice\nnote 0 C5\n", "r:2:"},
        {false, "gain 2\n", "r:1:"},
        {true, "tempo 80\nform A B\nsection A lead=flute\ninstrument flute\nwave sine\n", "r:"},
        {true, "tempo 500\n", "r:1:"},
        {true, "mode phrygian-ish\n", "r:1:"},
        {true, "form A\nsection A lead=harp\n", "r:"},
        {true, "form A\nsection A melody=harp\n", "r:2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto lines = ParseRecipe(c.text, "r");
        try {
            if (c.music) {
                ParseMusicRecipe(lines, "r");
            } else {
                ParseSoundRecipe(lines);
            }
            // Reached only when no RecipeError was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const RecipeError& e) {
            // A prefix match, so the message may go on after the file and line.
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
}

TEST(AudioRecipeTest, CommentsAndBlankLinesAreSkipped) {
    // Line numbers count every source line, so length keeps number 3 after the comment and blank
    // lines are dropped; the trailing comment and the carriage return are stripped too.
    auto lines = ParseRecipe("// head\n\n  length 0.5 // seconds\r\nvoice\n", "r");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].key, "length");
    EXPECT_EQ(lines[0].args, std::vector<std::string>{"0.5"});
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[1].key, "voice");
}

TEST(AudioRecipeTest, LoopedSoundRepeatsWithoutASeam) {
    // A tone held over the seam and a ringing note near the end, whose tail wraps round.
    auto design = ParseSoundRecipe(
        ParseRecipe("length 0.5\nloop 1\nreverb 0.3 0.6 0.4\n"
                    "voice\nwave saw\nfilter lowpass 2000\nenv 0.05 0 1 0.05\nnote 0 A3 0.5\n"
                    "voice\nwave sine\nenv 0.001 0.3 0 0.1\nnote 0.45 E5\n",
                    "r"));
    Audio audio = RenderSound(design);
    // Half a second giving 11025 frames implies a rate of 22050 per second.
    ASSERT_EQ(audio.Frames(), 11025u);
    float largest = 0;
    for (std::size_t i = 1; i < audio.Frames(); ++i) {
        largest = std::max(largest, std::fabs(audio.samples[i] - audio.samples[i - 1]));
    }
    // The wrap from the last sample to the first may jump no more than the largest step inside the
    // sound.
    EXPECT_LE(std::fabs(audio.samples.front() - audio.samples.back()), largest);
    EXPECT_GT(std::fabs(audio.samples[200]), 0.0f) << "the wrapped tail reaches the start";
}

}  // namespace

namespace {

// Composing twice from one design gives the same notes, all starting within the loop, and a
// different seed gives different notes.
TEST(AudioComposerTest, TheSeedChoosesTheTuneWithinTheSameFrame) {
    const std::string recipe = std::string(DEWDROP_AUDIO_RECIPES) + "/music/menu.mus";
    MusicDesign design = ParseMusicRecipe(ReadRecipe(recipe), recipe);
    // Flattens every voice's notes in name order, so two compositions compare note by note.
    auto notes = [](const std::map<std::string, Voice>& voices) {
        std::vector<std::pair<double, double>> all;
        for (const auto& [name, voice] : voices) {
            for (const Note& n : voice.notes) {
                all.emplace_back(n.time, n.frequency);
            }
        }
        return all;
    };
    auto first = notes(ComposeVoices(design));
    EXPECT_EQ(first, notes(ComposeVoices(design)));
    for (const auto& [time, frequency] : first) {
        EXPECT_GE(time, 0.0);
        EXPECT_LT(time, design.Seconds()) << "every note starts inside the loop";
    }
    design.seed += 1;
    auto other = notes(ComposeVoices(design));
    EXPECT_NE(first, other);
}

}  // namespace
