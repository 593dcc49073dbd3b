/*
 * Drives the sound bank over a null sound system with a fake nanosecond clock, so that fades, the
 * repeat guard and volume settings can be checked frame by frame. The fixture builds the log,
 * files, config, timers, null system and sound manager in member order and installs pattern files
 * the null device can play. Time moves only through Wait and Frame. Frame advances the timers by a
 * fixed 0.1 s, lets the bank update its fades and then lets the sound manager apply the states,
 * and the assertions depend on that order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/config/Config.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Timer.h"
#include "engine/kernel/TimerManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/null/SoundBuffer_Null.h"
#include "engine/sound/null/SoundSystem_Null.h"
#include "framework/SoundBank.h"
#include "tests/engine/files/TempFolder.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace VarnelEngine;
using namespace GameFramework;
using SoundTest::PatternByte;

namespace {

// Nanoseconds handed out by FakeClock; after construction, only Wait moves it.
std::int64_t clockNow = 0;
std::int64_t FakeClock() {
    return clockNow;
}

class SoundBankTest : public ::testing::Test {
protected:
    SoundBankTest() {
        clockNow = 5'000'000'000;
        // From here on, Timer reads FakeClock; the destructor passes nullptr again so the clock
        // does not outlive the fixture.
        Timer::SetClock(&FakeClock);
        // Frames of 0.1 s while the timers follow the fake clock.
        timers = std::make_unique<TimerManager>();
        timers->SetFixedFrameTime(0.1f);
        // The repeat guard compares with a last start of 0: begin well after it.
        Wait(1000);
        sound.Add("click.pcm", 44100);
        sound.Add("combination.pcm", 44100);
        sound.Add("charge.pcm", 44100);
        sound.Add("menu.pcm", 200000);
        sound.Add("game.pcm", 200000);
        sound.Install(system);
    }
    ~SoundBankTest() override { Timer::SetClock(nullptr); }

    // When withSound is false, the bank gets a null sound manager. 0.37 and 0.48 are the default
    // music and sound volumes the tests compare against.
    std::unique_ptr<SoundBank> MakeBank(bool withSound = true) {
        return std::make_unique<SoundBank>(&config, withSound ? &manager : nullptr, timers.get(),
                                           0.37f, 0.48f);
    }
    // Converts milliseconds to clock nanoseconds: Wait(25) adds 25,000,000.
    void Wait(int milliseconds) { clockNow += std::int64_t(milliseconds) * 1'000'000; }
    // One frame of 0.1 s: fades, then the sound manager.
    void Frame(SoundBank& bank) {
        timers->Update();
        bank.Update();
        manager.Update(true);
    }
    static SoundBuffer_Null* Device(Sound* sound) {
        return static_cast<SoundBuffer_Null*>(sound->GetBuffer());
    }
    // Collects lastPlayTime for every copy with that id, in the bank's copy order, so a test can
    // tell which copy each Play took.
    std::vector<float> StartTimes(const SoundBank& bank, int id) {
        std::vector<float> times;
        for (auto& copy : bank.GetSounds()) {
            if (copy->id == id) {
                times.push_back(copy->lastPlayTime);
            }
        }
        return times;
    }
    // Counts the copies whose Sound reports Playing; tests run manager.Update or Frame first so
    // the states have been applied.
    int PlayingCopies(const SoundBank& bank, int id) {
        int count = 0;
        for (auto& copy : bank.GetSounds()) {
            count += copy->id == id && copy->sound->GetState() == SoundState::Playing;
        }
        return count;
    }

    // Members are built in declaration order, so the folder exists before files and config use its
    // path, and the system exists before the manager that wraps it.
    TempFolder folder;
    MessageManager log{"", "", "Test", false, false};
    FileManager files{"Data", &log, folder.path};
    Config config{"1024x768x32", "Test", &log, &files, folder.path, false, false, true};
    std::unique_ptr<TimerManager> timers;
    SoundSystem_Null system{&log, &files, &config, nullptr, false};
    SoundManager manager{&files, &system, &log};
    SoundTest::PatternFiles sound;
};

TEST_F(SoundBankTest, RegistersItsVolumesAndUnregistersThemAtTheEnd) {
    auto bank = MakeBank();
    // Registration stores the float defaults as text with six decimals, so 0.37 reads back as
    // 0.370000.
    EXPECT_EQ(config.GetDefault("g_music_volume"), "0.370000");
    EXPECT_EQ(config.GetDefault("g_sound_volume"), "0.480000");
    EXPECT_FLOAT_EQ(bank->GetDefaultMusicVolume(), 0.37f);
    EXPECT_FLOAT_EQ(bank->GetDefaultSoundVolume(), 0.48f);
    bank->AddSound(2, 15, "click.pcm", false);
    bank->AddTrack(0, "menu.pcm");
    // Three sounds from one AddSound and one AddTrack: the first argument 2 asked for two copies
    // of the click.
    EXPECT_EQ(manager.GetSoundCount(), 3u);
    bank->SetMusicVolume(0.25f);
    EXPECT_EQ(config.GetValueText("g_music_volume"), "0.250000");
    // Destroying the bank releases its sounds and unregisters both variables, but the last value
    // text, 0.250000, can still be read.
    bank.reset();
    EXPECT_EQ(manager.GetSoundCount(), 0u);
    EXPECT_FALSE(config.IsRegistered("g_music_volume"));
    EXPECT_EQ(config.GetValueText("g_music_volume"), "0.250000");
}

TEST_F(SoundBankTest, OneStartPerFrameAndCopiesCycleOldestFirst) {
    auto bank = MakeBank();
    bank->AddSound(4, 19, "combination.pcm", false);
    // Two Play calls within one frame start only one copy.
    bank->Play(19);
    bank->Play(19);
    Frame(*bank);
    EXPECT_EQ(PlayingCopies(*bank, 19), 1);

    Wait(10);
    bank->Play(19);  // within 20 ms of the last start
    std::vector<float> times = StartTimes(*bank, 19);
    // Of the four copies, one has a start time and three remain at 0.0, because the refused Play
    // changed nothing.
    EXPECT_EQ(std::count(times.begin(), times.end(), 0.0f), 3);

    for (int i = 1; i <= 4; ++i) {
        // At 25 ms apart the calls clear the 20 ms guard, so each of these four starts a copy.
        Wait(25);
        bank->Play(19);
    }
    times = StartTimes(*bank, 19);
    // Copy 0 went first, then 1, 2, 3, and the fifth start took copy 0 again.
    EXPECT_LT(times[1], times[2]);
    EXPECT_LT(times[2], times[3]);
    EXPECT_GT(times[0], times[3]);
    manager.Update(true);
    EXPECT_EQ(PlayingCopies(*bank, 19), 4);

    bank->Stop(19);
    manager.Update(true);
    EXPECT_EQ(bank->GetState(19), SoundState::Stopped);
    // An id that was never added is ignored, and GetState reports it as Stopped.
    bank->Play(99);
    EXPECT_EQ(bank->GetState(99), SoundState::Stopped);
}

TEST_F(SoundBankTest, LoopingSoundKeepsRunningInsteadOfRestarting) {
    auto bank = MakeBank();
    bank->AddSound(1, 2, "charge.pcm", true);
    Sound* charge = bank->GetSounds()[0]->sound;
    bank->Play(2);
    manager.Update(true);
    // Capture begins after the first start. The captured bytes therefore match the pattern from
    // its beginning only if the second Play leaves the loop running.
    Device(charge)->SetCapture(true);
    Device(charge)->AdvanceBytes(1000);
    Wait(100);
    // 100 ms later the guard would allow a new start, yet a looping sound that is already playing
    // is not restarted.
    bank->Play(2);
    manager.Update(true);
    Device(charge)->AdvanceBytes(1000);
    const auto& played = Device(charge)->GetCaptured();
    for (std::size_t i = 0; i < played.size(); ++i) {
        ASSERT_EQ(played[i], PatternByte(i)) << "restarted at byte " << i;
    }

    bank->Stop(2);
    manager.Update(true);
    EXPECT_EQ(bank->GetState(2), SoundState::Stopped);
    Wait(100);
    bank->Play(2);
    manager.Update(true);
    EXPECT_EQ(bank->GetState(2), SoundState::Playing);
}

TEST_F(SoundBankTest, ReplacedTrackFadesOutWhileTheNewOneFadesIn) {
    auto bank = MakeBank();
    bank->AddTrack(1, "menu.pcm");
    bank->AddTrack(2, "game.pcm");
    const MusicTrack* one = bank->GetTrack(1);
    const MusicTrack* two = bank->GetTrack(2);
    // At a rate of 10 per second, one 0.1 s frame takes the level from 0 to 1.
    EXPECT_TRUE(bank->PlayTrack(1, 10.0f, 1));
    Frame(*bank);
    EXPECT_EQ(one->fadeLevel, 1.0f);

    // Channel 1 switches to track 2, which starts silent at level 0 and rises at 0.5 per second
    // while track 1 keeps playing as it fades out.
    EXPECT_TRUE(bank->PlayTrack(1, 0.5f, 2));
    EXPECT_EQ(bank->GetChannelTrack(1), two);
    EXPECT_EQ(two->fadeLevel, 0.0f);
    EXPECT_EQ(two->sound->GetVolume(), 0.0f);
    for (int frame = 0; frame < 9; ++frame) {
        Frame(*bank);
    }
    EXPECT_EQ(one->sound->GetState(), SoundState::Playing);
    // After nine frames, the outgoing level is 0.1, and the played volume is that level times the
    // music volume 0.37.
    EXPECT_NEAR(one->sound->GetVolume(), 0.1f * 0.37f, 0.001f);
    Frame(*bank);
    Frame(*bank);
    EXPECT_EQ(one->sound->GetState(), SoundState::Stopped);
    EXPECT_EQ(one->fadeState, MusicTrack::Steady);
    // Eleven frames of 0.1 s at 0.5 per second give 0.55.
    EXPECT_NEAR(two->fadeLevel, 0.55f, 0.001f);
    for (int frame = 0; frame < 8; ++frame) {
        Frame(*bank);
    }
    // After 19 frames the level is 0.95 and still fading in; two more frames reach 1.0, where it
    // turns Steady at the full 0.37.
    EXPECT_EQ(two->fadeState, MusicTrack::FadingIn);
    Frame(*bank);
    Frame(*bank);
    EXPECT_EQ(two->fadeState, MusicTrack::Steady);
    EXPECT_EQ(two->fadeLevel, 1.0f);
    EXPECT_FLOAT_EQ(two->sound->GetVolume(), 0.37f);
}

TEST_F(SoundBankTest, TheTrackAlreadyPlayingIsLeftAlone) {
    auto bank = MakeBank();
    bank->AddTrack(0, "menu.pcm");
    bank->PlayTrack(0, 0.5f, 0);
    Frame(*bank);
    Frame(*bank);
    const MusicTrack* menu = bank->GetTrack(0);
    float level = menu->fadeLevel;
    // Requesting the track the channel already plays returns false and leaves its level, state and
    // rate alone; a track id that was never added also returns false.
    EXPECT_FALSE(bank->PlayTrack(0, 5.0f, 0));
    EXPECT_EQ(menu->fadeLevel, level);
    EXPECT_EQ(menu->fadeState, MusicTrack::FadingIn);
    EXPECT_EQ(menu->fadeRate, 0.5f);
    EXPECT_FALSE(bank->PlayTrack(0, 0.5f, 7));
}

TEST_F(SoundBankTest, PauseWithAFadeOutlastsAnEarlyResume) {
    auto bank = MakeBank();
    bank->AddTrack(0, "menu.pcm");
    bank->AddTrack(1, "game.pcm");
    bank->PlayTrack(0, 10.0f, 0);
    bank->PlayTrack(3, 10.0f, 1);
    Frame(*bank);
    // A fading pause only enters FadingToPause; the channel reads Paused once the level, falling
    // at 0.5 per second, has run out.
    bank->PauseAllChannels(true, 0.5f, true);
    Frame(*bank);
    bank->PauseAllChannels(false, 0.5f, true);  // still playing: nothing to resume
    EXPECT_EQ(bank->GetTrack(0)->fadeState, MusicTrack::FadingToPause);
    for (int frame = 0; frame < 20; ++frame) {
        Frame(*bank);
    }
    EXPECT_EQ(bank->GetChannelState(0), SoundState::Paused);
    EXPECT_EQ(bank->GetChannelState(3), SoundState::Paused);

    // Resuming with a fade restarts the level at 0 and fades in, while resuming without a fade
    // sets the level straight to 1.
    bank->PauseChannel(0, false, 0.5f, true);
    EXPECT_EQ(bank->GetChannelState(0), SoundState::Playing);
    EXPECT_EQ(bank->GetTrack(0)->fadeLevel, 0.0f);
    EXPECT_EQ(bank->GetTrack(0)->fadeState, MusicTrack::FadingIn);
    bank->PauseChannel(3, false, 0.5f, false);
    EXPECT_EQ(bank->GetChannelState(3), SoundState::Playing);
    EXPECT_EQ(bank->GetTrack(1)->fadeLevel, 1.0f);

    // Without a fade, a pause is immediate; a paused channel stops at once.
    bank->PauseChannel(3, true, 0.5f, false);
    EXPECT_EQ(bank->GetChannelState(3), SoundState::Paused);
    // Paused channel 3 stops at once and playing channel 0 begins FadingToStop; channel 7 was
    // never used and reads Stopped.
    bank->StopAllChannels(1.0f);
    EXPECT_EQ(bank->GetChannelState(3), SoundState::Stopped);
    EXPECT_EQ(bank->GetTrack(0)->fadeState, MusicTrack::FadingToStop);
    EXPECT_EQ(bank->GetChannelState(7), SoundState::Stopped);
}

TEST_F(SoundBankTest, VolumesAreClamped) {
    auto bank = MakeBank();
    struct Case {
        float in, out;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}, {NAN, 0.37f}, {INFINITY, 0.37f}};
    for (const Case& c : cases) {
        bank->SetMusicVolume(c.in);
        EXPECT_FLOAT_EQ(bank->GetMusicVolume(), c.out) << c.in;
    }
    bank->SetSoundVolume(-0.2f);
    EXPECT_EQ(bank->GetSoundVolume(), 0.0f);
    bank->SetSoundVolume(NAN);
    EXPECT_FLOAT_EQ(bank->GetSoundVolume(), 0.48f);
}

TEST_F(SoundBankTest, SoundVolumeReachesGuiSoundsButNotMusic) {
    Sound* guiClick = manager.CreateSound("click.pcm");
    auto bank = MakeBank();
    // A sound made before the bank existed has the default sound volume once the bank is built, so
    // the bank sets the volume for the whole manager.
    EXPECT_FLOAT_EQ(guiClick->GetVolume(), 0.48f);
    bank->AddSound(1, 24, "click.pcm", false);
    bank->AddTrack(0, "menu.pcm");
    bank->PlayTrack(0, 100.0f, 0);
    Frame(*bank);
    bank->SetSoundVolume(0.3f);
    EXPECT_FLOAT_EQ(guiClick->GetVolume(), 0.3f);
    EXPECT_FLOAT_EQ(bank->GetSounds()[0]->sound->GetVolume(), 0.3f);
    // Changing the sound volume leaves the music at 0.37, and changing the music volume does not
    // touch the GUI click.
    EXPECT_FLOAT_EQ(bank->GetTrack(0)->sound->GetVolume(), 0.37f);
    bank->SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(bank->GetTrack(0)->sound->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(guiClick->GetVolume(), 0.3f);
}

TEST_F(SoundBankTest, WithoutASoundManagerNothingHappens) {
    // With no sound manager every call does nothing, the volumes stay at their defaults and no
    // sounds are created.
    auto bank = MakeBank(false);
    bank->AddSound(2, 15, "click.pcm", false);
    bank->AddTrack(0, "menu.pcm");
    bank->Play(15);
    bank->Stop(15);
    EXPECT_FALSE(bank->PlayTrack(0, 0.5f, 0));
    bank->PauseAllChannels(true, 1.0f, true);
    bank->StopAllChannels(1.0f);
    bank->Update();
    bank->SetMusicVolume(0.9f);
    EXPECT_FLOAT_EQ(bank->GetMusicVolume(), 0.37f);
    EXPECT_EQ(bank->GetState(15), SoundState::Stopped);
    EXPECT_EQ(bank->GetChannelState(0), SoundState::Stopped);
    EXPECT_FLOAT_EQ(bank->GetDefaultSoundVolume(), 0.48f);
    EXPECT_EQ(manager.GetSoundCount(), 0u);
}

}  // namespace
