/*
 * Runs the OpenAL system and its buffers with loopback output, so playback advances only as far as
 * the samples a test asks RenderLoopback for. Sound files come from PatternFiles or from a
 * ConstantReader set as the reader factory; each rendered step of 1/60 s is followed by
 * manager.Update, as a game frame would be. Results are judged on the rendered samples and on the
 * source state read straight from OpenAL. Other tests check the system's log lines at start-up and
 * shutdown, its error texts and what happens when no device can be opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/kernel/Error.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/al/SoundBuffer_AL.h"
#include "engine/sound/al/SoundSystem_AL.h"
#include "engine/sound/al/Sound_AL.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace VarnelEngine;
using namespace SoundTest;

namespace {

using EngineError = class VarnelEngine::Error;

// Only the texts of this frame's messages, in order, so whole log sequences can be compared.
std::vector<std::string> Lines(const MessageManager& log) {
    std::vector<std::string> lines;
    for (const auto& record : log.GetFrameMessages()) {
        lines.push_back(record.text);
    }
    return lines;
}

// The mix is rendered by the test itself, so playback time is exact and needs no waiting.
class LoopbackSound : public ::testing::Test {
protected:
    // The extra true asks for loopback output; members are built in declaration order, so log
    // precedes the system and manager that keep pointers to it.
    LoopbackSound()
        : log("", "", "Test", false, false),
          system(&log, nullptr, nullptr, nullptr, false, true),
          manager(nullptr, &system, &log) {
        files.Install(system);
    }

    static SoundBuffer_AL* Device(Sound* sound) {
        return static_cast<SoundBuffer_AL*>(sound->GetBuffer());
    }
    static ALint SourceState(Sound* sound) {
        // state starts at 0 so a failed query does not read as a real state.
        ALint state = 0;
        alGetSourcei(Device(sound)->GetSource(), AL_SOURCE_STATE, &state);
        return state;
    }

    // Renders frames in steps of 1/60 s with the frame's sound upkeep after each.
    std::vector<std::int16_t> Render(int frames) {
        std::vector<std::int16_t> out;
        // step is one sixtieth of the loopback rate in frames, and the chunk holds two int16
        // values per frame, left then right. frames is rounded up to whole steps, so out can be
        // longer than asked.
        const int step = SoundSystem_AL::LoopbackRate / 60;
        std::vector<std::int16_t> chunk(std::size_t(step) * 2);
        for (int done = 0; done < frames; done += step) {
            system.RenderLoopback(chunk.data(), step);
            out.insert(out.end(), chunk.begin(), chunk.end());
            manager.Update(true);
        }
        return out;
    }

    MessageManager log;
    SoundSystem_AL system;
    SoundManager manager;
    PatternFiles files;
};

TEST(SoundSystemAL, LogsStartUpAndShutdown) {
    MessageManager log("", "", "Test", false, false);
    {
        SoundSystem_AL system(&log, nullptr, nullptr, nullptr, false);
        // Construction logs exactly these five lines; the log is cleared inside the scope so that
        // only the destructor's lines remain after it.
        EXPECT_EQ(Lines(log),
                  (std::vector<std::string>{
                      "\nInitialization of OpenAL Subsystem:\n", "...Creating a device...\n",
                      "...Creating a context...\n", "...Making the context current...\n", "\n"}));
        log.ClearFrameMessages();
    }
    EXPECT_EQ(Lines(log),
              (std::vector<std::string>{"OpenAL system destroying:\n", "...Releasing context...\n",
                                        "...Releasing device...\n"}));
}

TEST(SoundSystemAL, NoDeviceRaisesAnErrorWithAnEmptyText) {
    // ALSOFT_DRIVERS names an OpenAL Soft driver that does not exist, so opening a device fails;
    // the threadsafe style runs the child as a new process of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process, so that the library reads the driver list anew.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            MessageManager log("", "", "Test", false, false);
            try {
                SoundSystem_AL system(&log, nullptr, nullptr, nullptr, false);
            } catch (const EngineError& error) {
                // Exit code 3 only if the error's text is empty and the log holds both the device
                // failure and the shutdown lines; 4 for any other text or log, 5 if construction
                // did not throw.
                std::exit(error.text.empty() && HasMessage(log, "Failed to create a device") &&
                                  HasMessage(log, "OpenAL system destroying:")
                              ? 3
                              : 4);
            }
            std::exit(5);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(SoundSystemAL, ErrorTextsFollowTheLogShape) {
    EXPECT_EQ(SoundSystem_AL::ErrorText(AL_INVALID_VALUE),
              "An invalid parameter was passed to the returning function.");
    // Unknown codes print their number.
    EXPECT_EQ(SoundSystem_AL::ErrorText(12345), "Unknown error (Code: 12345)");
    MessageManager log("", "", "Test", false, false);
    SoundSystem_AL system(&log, nullptr, nullptr, nullptr, false);
    log.ClearFrameMessages();
    // 987654 is passed as a source name not generated here, so OpenAL records an invalid-name
    // error, which Refresh then reads and logs under its own name.
    alSourcePlay(987654);
    system.Refresh();
    EXPECT_TRUE(HasMessage(log,
                           "OpenAL Subsystem (SoundSystem_AL::Refresh): A bad name (ID) was "
                           "passed to an OpenAL function."));
}

TEST_F(LoopbackSound, ShortSoundsShareOneALBufferAndPlayTogether) {
    files.Add("click.pcm", 44100);
    Sound* a = manager.CreateSound("click.pcm");
    Sound* b = manager.CreateSound("click.pcm");
    ASSERT_EQ(files.opened.size(), 1u);
    // The two sounds share one non-zero OpenAL buffer name, but each has its own source, which is
    // what lets them play at once.
    ASSERT_NE(Device(a)->GetDataName(), 0u);
    EXPECT_EQ(Device(a)->GetDataName(), Device(b)->GetDataName());
    EXPECT_NE(Device(a)->GetSource(), Device(b)->GetSource());
    a->Play();
    b->Play();
    Render(2000);
    EXPECT_EQ(SourceState(a), AL_PLAYING);
    EXPECT_EQ(SourceState(b), AL_PLAYING);
    // 0.25 s of data: both have ended after a second.
    Render(44100);
    EXPECT_EQ(a->GetState(), SoundState::Stopped);
    EXPECT_EQ(b->GetState(), SoundState::Stopped);

    manager.DestroySound(a);
    // After a is destroyed, b's shared OpenAL buffer still plays.
    b->Play();
    Render(2000);
    EXPECT_EQ(SourceState(b), AL_PLAYING);
}

// A mono file holding one value throughout.
class ConstantReader : public SoundFileReader {
public:
    // No file manager or log is given; the format fields are set directly instead of read from a
    // header: 88200 bytes of mono data at the loopback rate.
    ConstantReader(int bits, int value) : SoundFileReader(nullptr, "c", nullptr), value(value) {
        dataSize = 88200;
        channels = 1;
        bitsPerSample = bits;
        sampleRate = SoundSystem_AL::LoopbackRate;
    }
    void Rewind() override {}
    void Read(void* destination, std::uint32_t count, std::uint32_t& bytesRead,
              bool& atEnd) override {
        auto* out = static_cast<std::uint8_t*>(destination);
        for (std::uint32_t i = 0; i < count; ++i) {
            // 8-bit data repeats value in every byte; 16-bit data alternates its low and high
            // byte, little-endian, so 10000 (0x2710) is written 0x10, 0x27, 0x10, 0x27 and so on.
            // The end is reported on every read, and Rewind has nothing to reset.
            out[i] = bitsPerSample == 8 ? std::uint8_t(value) : std::uint8_t(value >> (i % 2 * 8));
        }
        bytesRead = count;
        atEnd = true;
    }
    int value;
};

TEST_F(LoopbackSound, MonoSoundsPlayUnpannedAtFullLevel) {
    struct Case {
        int bits, value, expected;
    } cases[] = {{16, 10000, 10000}, {16, -20000, -20000}, {8, 200, (200 - 128) * 256}};
    for (const Case& c : cases) {
        system.SetReaderFactory(
            [&](const std::string&) { return std::make_unique<ConstantReader>(c.bits, c.value); });
        Sound* sound = manager.CreateSound("c" + std::to_string(c.bits) + ".pcm");
        sound->Play();
        std::vector<std::int16_t> out = Render(8000);
        EXPECT_NEAR(out[2 * 5000], c.expected, 3) << c.bits;
        EXPECT_NEAR(out[2 * 5000 + 1], c.expected, 3) << c.bits;
        // The two-channel copy made for OpenAL is not kept.
        EXPECT_EQ(Device(sound)->GetKeptBytes(), 0u) << c.bits;
        manager.DestroySound(sound);
    }
}

TEST_F(LoopbackSound, VolumeBecomesGain) {
    files.Add("click.pcm", 4000);
    Sound* sound = manager.CreateSound("click.pcm");
    ALfloat gain = -1;
    sound->SetVolume(0.5f);
    alGetSourcef(Device(sound)->GetSource(), AL_GAIN, &gain);
    // 0.5 maps to −693 millibels and the source gain to 10^(−693/2000) ≈ 0.4503, the figure
    // MillibelsToGain gives.
    EXPECT_NEAR(gain, 0.4503f, 0.0001f);
    EXPECT_EQ(Device(sound)->GetMillibels(), -693);
    sound->SetVolume(0.0f);
    alGetSourcef(Device(sound)->GetSource(), AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f);
    EXPECT_EQ(Device(sound)->GetMillibels(), -10000);
}

TEST_F(LoopbackSound, LoopingStreamPlaysSeamlesslyAcrossTheEndOfTheFile) {
    ASSERT_TRUE(system.HasDirectChannels());
    // 200001 frames: a whole number of tone periods, not of ring parts.
    const std::uint32_t size = 800004;
    files.AddSine("music.pcm", size);
    Sound* music = manager.CreateSound("music.pcm");
    ASSERT_TRUE(music->GetBuffer()->IsStreamed());
    music->SetLooping(true);
    music->Play();
    // samples counts int16 values: 3 × 800004 / 2 = 1200006, three passes. Render takes frames,
    // half that (600003), plus 4000 to cover the start offset.
    const std::uint64_t samples = 3 * size / 2;
    std::vector<std::int16_t> out = Render(int(samples / 2) + 4000);
    EXPECT_EQ(music->GetState(), SoundState::Playing);

    // Playback starts at the first mix after Play (before it only dither): find it, then
    // compare three passes.
    std::size_t start = 0;
    while (start < out.size() && std::abs(out[start]) < 1000) {
        ++start;
    }
    // Rounded down to an even index so the comparison starts on a left-channel sample.
    start -= start % 2;
    ASSERT_LT(start, 4000u);
    std::size_t mismatches = 0;
    for (std::uint64_t i = 0; i < samples; ++i) {
        mismatches += std::abs(out[start + i] - SineSample(i)) > 64;
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(LoopbackSound, StarvedStreamIsRestartedAfterTheRefill) {
    files.AddSine("music.pcm", 2000000);
    Sound* music = manager.CreateSound("music.pcm");
    music->SetLooping(true);
    music->Play();
    // A hitch longer than the ring: OpenAL stops the source for lack of data.
    std::vector<std::int16_t> chunk(2 * 250000);
    system.RenderLoopback(chunk.data(), 250000);
    EXPECT_EQ(SourceState(music), AL_STOPPED);
    // The update sees the stopped source, refills it and plays it again; the sound's own state
    // never left Playing.
    manager.Update(true);
    EXPECT_EQ(music->GetState(), SoundState::Playing);
    EXPECT_EQ(SourceState(music), AL_PLAYING);
    Render(20000);
    EXPECT_EQ(music->GetState(), SoundState::Playing);
    // More than a ring's worth has played, so playback went on after the refill.
    EXPECT_GT(music->GetBuffer()->GetBytesPlayed(), SoundBuffer::RingSize);
}

TEST_F(LoopbackSound, NonLoopingStreamEndsAfterItsData) {
    const std::uint32_t size = 800000;
    files.Add("music.pcm", size);
    Sound* music = manager.CreateSound("music.pcm");
    music->Play();
    // At four bytes a frame the data is 200000 frames: after 195000 it still plays, and 20000 more
    // run past its end.
    Render(int(size / 4) - 5000);
    EXPECT_EQ(music->GetState(), SoundState::Playing);
    Render(20000);
    EXPECT_EQ(music->GetState(), SoundState::Stopped);
    EXPECT_NE(SourceState(music), AL_PLAYING);

    // Playing again rewinds the reader a second time and starts the source.
    music->Play();
    Render(2000);
    EXPECT_EQ(music->GetState(), SoundState::Playing);
    EXPECT_EQ(files.opened[0]->rewinds, 2);
}

TEST_F(LoopbackSound, MonoStreamEndsAfterItsData) {
    const std::uint32_t size = 800000;  // 400000 frames of 16-bit mono
    files.Add("voice.pcm", size, 1, 16);
    Sound* voice = manager.CreateSound("voice.pcm");
    ASSERT_TRUE(voice->GetBuffer()->IsStreamed());
    voice->Play();
    // A stream keeps one expanded part at most.
    EXPECT_LE(Device(voice)->GetKeptBytes(), 2 * SoundBuffer::PartSize);
    // Two bytes a frame: 400000 frames, checked at 395000 and again 20000 frames later.
    Render(int(size / 2) - 5000);
    EXPECT_EQ(voice->GetState(), SoundState::Playing);
    Render(20000);
    EXPECT_EQ(voice->GetState(), SoundState::Stopped);
}

TEST_F(LoopbackSound, SourcesRunningOutLeaveSilentWorkingSounds) {
    files.Add("click.pcm", 400);
    std::vector<Sound*> sounds;
    // Sounds are created until the overflow message appears, at most 300, so the last one is the
    // first that got no device buffer.
    for (int i = 0; i < 300 && !HasMessage(log, "Sound System: DirectSound buffers overflow");
         ++i) {
        sounds.push_back(manager.CreateSound("click.pcm"));
    }
    ASSERT_TRUE(HasMessage(log, "Sound System: DirectSound buffers overflow"));
    Sound* silent = sounds.back();
    EXPECT_FALSE(silent->GetBuffer()->HasDeviceBuffer());
    // Without a device buffer, Play still returns true and a volume change is accepted; after the
    // update the sound reads Stopped.
    EXPECT_TRUE(silent->Play());
    silent->SetVolume(0.3f);
    manager.Update(true);
    EXPECT_EQ(silent->GetState(), SoundState::Stopped);
}

}  // namespace
