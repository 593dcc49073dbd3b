/*
 * Drives sounds through SoundManager on the null sound system, whose device buffers move only when
 * a test calls AdvanceBytes, so the bytes played and the state changes can be checked exactly.
 * Files come from PatternFiles, installed into the system, which serves files of a given size
 * filled with PatternByte values and counts each file's opens, delivered bytes and rewinds. A
 * typical test creates a sound, plays it, advances its device buffer and then calls manager.Update
 * so the sound learns what the device did; captured output is then compared with the pattern. The
 * cases cover the static/streamed split, data shared between sounds, looping and ending streams,
 * starvation, pause and stop, volume conversion and the fallback for unknown files.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/null/SoundBuffer_Null.h"
#include "engine/sound/null/SoundSystem_Null.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace VarnelEngine;
using namespace SoundTest;

namespace {

// Members are built in declaration order, so log exists before the system and manager that keep
// pointers to it, and the manager is destroyed before the system. The manager is given no file
// manager, so every sound file reaches it through PatternFiles.
class NullSound : public ::testing::Test {
protected:
    NullSound()
        : log("", "", "Test", false, false),
          system(&log, nullptr, nullptr, nullptr, false),
          manager(nullptr, &system, &log) {
        // Install needs the finished system, so it runs in the body after all members are built;
        // files registered later with Add are still found by CreateSound.
        files.Install(system);
    }

    // The null system makes every buffer a SoundBuffer_Null, which is what makes this cast valid;
    // that type exposes AdvanceBytes, capture and the shared static data.
    static SoundBuffer_Null* Device(Sound* sound) {
        return static_cast<SoundBuffer_Null*>(sound->GetBuffer());
    }

    // Plays `bytes` of the sound and runs the frame's upkeep after every step.
    void PlayFrames(Sound* sound, std::uint64_t bytes, std::uint64_t step) {
        // The loop stops at the first multiple of step not below bytes, so up to step - 1 extra
        // bytes play: 3 × 1000004 = 3000012 bytes in steps of 2940 takes 1021 steps, 3001740
        // bytes.
        for (std::uint64_t done = 0; done < bytes; done += step) {
            Device(sound)->AdvanceBytes(step);
            manager.Update(true);
        }
    }

    MessageManager log;
    SoundSystem_Null system;
    SoundManager manager;
    PatternFiles files;
};

// A file of exactly StreamThreshold bytes still loads whole; one byte more makes the buffer
// stream.
TEST_F(NullSound, StreamsOnlyAboveTheThreshold) {
    files.Add("exact.pcm", SoundBuffer::StreamThreshold);
    // Mono 8-bit, so a frame is one byte and the single extra byte is still a whole frame.
    files.Add("above.pcm", SoundBuffer::StreamThreshold + 1, 1, 8);
    EXPECT_FALSE(manager.CreateSound("exact.pcm")->GetBuffer()->IsStreamed());
    EXPECT_TRUE(manager.CreateSound("above.pcm")->GetBuffer()->IsStreamed());
}

TEST_F(NullSound, SoundsOfOneShortFileShareTheirDataAndPlayTogether) {
    files.Add("click.pcm", 4000);
    Sound* a = manager.CreateSound("click.pcm");
    // The same name in another letter case reuses the first load: the file is opened once and both
    // buffers point at the same data.
    Sound* b = manager.CreateSound("CLICK.pcm");
    ASSERT_EQ(files.opened.size(), 1u);
    ASSERT_NE(Device(a)->GetStaticData(), nullptr);
    EXPECT_EQ(Device(a)->GetStaticData(), Device(b)->GetStaticData());
    EXPECT_EQ(Device(a)->GetStaticData()->size(), 4000u);
    EXPECT_EQ(Device(b)->GetDataSize(), 4000u);

    a->Play();
    // a is 1000 bytes in when b starts, so the two play at different positions on two voices at
    // once.
    Device(a)->AdvanceBytes(1000);
    b->Play();
    manager.Update(true);
    EXPECT_EQ(a->GetState(), SoundState::Playing);
    EXPECT_EQ(b->GetState(), SoundState::Playing);
    EXPECT_EQ(system.CountPlayingVoices(), 2);

    // The first ends on its own; the second has 1000 bytes left.
    Device(a)->AdvanceBytes(3000);
    Device(b)->AdvanceBytes(3000);
    manager.Update(true);
    EXPECT_EQ(a->GetState(), SoundState::Stopped);
    EXPECT_EQ(b->GetState(), SoundState::Playing);

    // The data outlives the buffer it was read for.
    manager.DestroySound(a);
    // b still sees all 4000 bytes after a is destroyed, so the data is not owned by the buffer
    // that read it alone.
    ASSERT_NE(Device(b)->GetStaticData(), nullptr);
    EXPECT_EQ(Device(b)->GetStaticData()->size(), 4000u);
}

TEST_F(NullSound, StreamedSoundsEachReadTheFile) {
    files.Add("music.pcm", 1000000);
    Sound* a = manager.CreateSound("music.pcm");
    Sound* b = manager.CreateSound("music.pcm");
    // Above the threshold nothing is shared: each sound opens the file with its own reader.
    ASSERT_EQ(files.opened.size(), 2u);
    a->Play();
    b->Play();
    // Play fills the whole ring before the device starts, so each reader has delivered exactly
    // RingSize bytes and no more.
    EXPECT_EQ(files.opened[0]->delivered, SoundBuffer::RingSize);
    EXPECT_EQ(files.opened[1]->delivered, SoundBuffer::RingSize);
}

TEST_F(NullSound, LoopingStreamIsSeamlessAcrossTheEndOfTheFile) {
    const std::uint32_t size = 1000004;  // not a whole number of parts
    files.Add("music.pcm", size);
    Sound* music = manager.CreateSound("music.pcm");
    music->SetLooping(true);
    Device(music)->SetCapture(true);
    music->Play();
    PlayFrames(music, 3 * std::uint64_t(size), 2940);  // 1/60 s of 44100 Hz stereo

    const auto& out = Device(music)->GetCaptured();
    // At least three passes must have been captured; mismatches are counted rather than asserted
    // one by one, so a broken join reports one number instead of one failure per byte.
    ASSERT_GE(out.size(), 3u * size);
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // i % size restarts the pattern at byte 0 of each pass, so any gap, repeat or silence at
        // the loop point counts.
        mismatches += out[i] != PatternByte(i % size);
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(music->GetState(), SoundState::Playing);
}

TEST_F(NullSound, NonLoopingStreamStopsAboutOnePartAfterItsData) {
    const std::uint32_t size = 800000;
    files.Add("music.pcm", size);
    Sound* music = manager.CreateSound("music.pcm");
    SoundBuffer_Null* device = Device(music);
    device->SetCapture(true);
    music->Play();
    const std::uint64_t step = 4096;
    std::uint64_t played = 0;
    // The 2 × size cap ends the loop even if the sound never stops.
    while (music->GetState() == SoundState::Playing && played < 2 * std::uint64_t(size)) {
        device->AdvanceBytes(step);
        played += step;
        manager.Update(true);
    }
    EXPECT_EQ(music->GetState(), SoundState::Stopped);
    // It must not stop before its data and one more part have played: with size 800000 the
    // accepted range is 800000 + PartSize < played ≤ 800000 + PartSize + 8192.
    EXPECT_GT(played, std::uint64_t(size) + SoundBuffer::PartSize);
    // The buffer notices within a step; the sound follows at its next update.
    EXPECT_LE(played, std::uint64_t(size) + SoundBuffer::PartSize + 2 * step);

    // The data, then silence.
    const auto& out = device->GetCaptured();
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Zero is expected for every captured byte past the data.
        ASSERT_EQ(out[i], i < size ? PatternByte(i) : 0) << "at byte " << i;
    }

    // A finished stream starts again from the beginning.
    music->Play();
    // One rewind is counted by the time of the first play; restarting the finished stream adds the
    // second.
    EXPECT_EQ(files.opened[0]->rewinds, 2);
    EXPECT_EQ(music->GetState(), SoundState::Playing);
}

TEST_F(NullSound, StarvedStreamIsRestartedAfterTheRefill) {
    const std::uint32_t size = 2000000;
    files.Add("music.pcm", size);
    Sound* music = manager.CreateSound("music.pcm");
    SoundBuffer_Null* device = Device(music);
    device->SetCapture(true);
    music->SetLooping(true);
    music->Play();
    // A long hitch: the device plays the whole ring and stops for lack of data.
    device->AdvanceBytes(2 * SoundBuffer::RingSize);
    // AdvanceBytes alone lets the device run dry and stop; only the update below notices and
    // refills.
    EXPECT_FALSE(device->DeviceIsPlaying());
    manager.Update(true);
    // The sound's state stays Playing: the update refills the ring and restarts the device instead
    // of reporting an end.
    EXPECT_EQ(music->GetState(), SoundState::Playing);
    EXPECT_TRUE(device->DeviceIsPlaying());
    PlayFrames(music, SoundBuffer::RingSize, 2940);
    const auto& out = device->GetCaptured();
    // Every captured byte follows the pattern, so the restart neither skipped data nor inserted
    // silence.
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], PatternByte(i % size)) << "at byte " << i;
    }
}

TEST_F(NullSound, PauseResumesAndStopRewindsAStream) {
    files.Add("music.pcm", 1000000);
    Sound* music = manager.CreateSound("music.pcm");
    SoundBuffer_Null* device = Device(music);
    music->Play();
    PlayFrames(music, 100000, 5000);
    music->Pause();
    manager.Update(true);
    EXPECT_EQ(music->GetState(), SoundState::Paused);
    // Resuming a pause neither rewinds nor reads: the ring keeps what it held, so delivered is
    // unchanged.
    std::uint64_t deliveredBefore = files.opened[0]->delivered;
    music->Play();
    EXPECT_EQ(files.opened[0]->rewinds, 1);
    EXPECT_EQ(files.opened[0]->delivered, deliveredBefore);

    // Stop, unlike Pause, rewinds: the next Play counts a second rewind and the first 16 captured
    // bytes are the file's first 16.
    music->Stop();
    device->SetCapture(true);
    music->Play();
    EXPECT_EQ(files.opened[0]->rewinds, 2);
    device->AdvanceBytes(16);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(device->GetCaptured()[i], PatternByte(i));
    }
}

TEST_F(NullSound, PlayRestartsAndLoopingChangesWhilePlaying) {
    files.Add("chime.pcm", 1000);
    Sound* chime = manager.CreateSound("chime.pcm");
    SoundBuffer_Null* device = Device(chime);
    chime->Play();
    device->AdvanceBytes(600);
    device->SetCapture(true);
    // Play on a sound already 600 bytes in starts it over, so the first byte captured after it is
    // the file's byte 0.
    chime->Play();
    device->AdvanceBytes(4);
    EXPECT_EQ(device->GetCaptured()[0], PatternByte(0));

    chime->SetLooping(true);
    // Looping turned on mid-play: 5000 bytes is five times the 1000-byte sound, yet it is still
    // Playing.
    device->AdvanceBytes(5000);
    manager.Update(true);
    EXPECT_EQ(chime->GetState(), SoundState::Playing);
    chime->SetLooping(false);
    // With looping off again, the sound ends within the next 1000 bytes.
    device->AdvanceBytes(1000);
    manager.Update(true);
    EXPECT_EQ(chime->GetState(), SoundState::Stopped);
}

TEST(SoundVolume, HundredthsOfADecibel) {
    struct Case {
        float volume;
        int millibels;
    } cases[] = {{0.0f, -10000}, {0.00009f, -10000}, {1.0f, 0},     {0.5f, -693},   {0.1f, -2302},
                 {2.0f, 0},      {NAN, 0},           {INFINITY, 0}, {-1.0f, -10000}};
    // 0.5 and 0.1 expect 1000 × ln(volume) truncated toward zero (−693.1 to −693, −2302.6 to
    // −2302); zero, tiny and negative volumes expect the floor −10000, and 2.0, NaN and infinity
    // expect 0, the top of the range.
    for (const Case& c : cases) {
        EXPECT_EQ(SoundBuffer::VolumeToMillibels(c.volume), c.millibels) << c.volume;
    }
    // −693 millibels expects 10^(−693/2000) ≈ 0.4503, so a volume of 0.5 ends as a gain near 0.45,
    // not 0.5.
    EXPECT_NEAR(SoundBuffer::MillibelsToGain(-693), 0.4503f, 0.0001f);
    EXPECT_EQ(SoundBuffer::MillibelsToGain(-10000), 0.0f);
    EXPECT_EQ(SoundBuffer::MillibelsToGain(0), 1.0f);
}

TEST_F(NullSound, SetVolumeReachesTheDevice) {
    files.Add("chime.pcm", 1000);
    Sound* chime = manager.CreateSound("chime.pcm");
    chime->SetVolume(0.5f);
    EXPECT_EQ(Device(chime)->GetMillibels(), -693);
    chime->SetVolume(0.0f);
    EXPECT_EQ(Device(chime)->GetMillibels(), -10000);
    // GetVolume gives back the volume that was set, while the device holds the floor of −10000.
    EXPECT_EQ(chime->GetVolume(), 0.0f);
}

// An unknown extension is logged with the path exactly as given and replaced by an 8-byte, 8-bit
// sound.
TEST_F(NullSound, UnknownTypeLogsAndPlaysSilence) {
    Sound* sound = manager.CreateSound("audio\\menu\\theme.mp3");
    EXPECT_TRUE(
        HasMessage(log, "Failed to load \"audio\\menu\\theme.mp3\" sound file - unknown type"));
    SoundBuffer_Null* device = Device(sound);
    EXPECT_EQ(device->GetDataSize(), 8u);
    EXPECT_EQ(device->GetBitsPerSample(), 8);
    device->SetCapture(true);
    EXPECT_TRUE(sound->Play());
    device->AdvanceBytes(100);
    manager.Update(true);
    // 128 is the midpoint of unsigned 8-bit samples, that is silence; advancing 100 bytes over an
    // 8-byte sound captures just those 8, and the sound stops.
    EXPECT_EQ(device->GetCaptured(), std::vector<std::uint8_t>(8, 128));
    EXPECT_EQ(sound->GetState(), SoundState::Stopped);

    log.ClearFrameMessages();
    // An empty name logs nothing at all.
    manager.CreateSound("");
    EXPECT_TRUE(log.GetFrameMessages().empty());
}

}  // namespace
