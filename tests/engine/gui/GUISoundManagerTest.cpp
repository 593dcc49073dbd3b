/*
 * Tests, with a null sound system, that GUI sounds registered under one id play in turn at most
 * once per frame, and that a GUI sound manager without a sound manager ignores every call.
 */
#include <gtest/gtest.h>

#include "engine/gui/GUISoundManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/null/SoundSystem_Null.h"
#include "tests/engine/gui/GUITestSupport.h"

using namespace GUITest;

namespace {

class GUISoundManagerTest : public ::testing::Test, public GUIFixture {};

TEST_F(GUISoundManagerTest, InstancesAlternateAndOnePlayPerFrame) {
    SoundSystem_Null system(&log, &files, nullptr, nullptr, false);
    SoundManager soundManager(&files, &system, &log);
    GUISoundManager sounds(timers.get(), &soundManager);
    sounds.AddSound(0, "audio\\ui\\a.wav");
    sounds.AddSound(0, "audio\\ui\\b.wav");
    const auto& list = sounds.GetSounds().at(0);
    ASSERT_EQ(list.size(), 2u);
    // After one second the loop plays id 0 three times, 0.05 s apart; the plays go to instances 0,
    // 1 and 0, so instance 0 holds the third time and instance 1 the second.
    Advance(1);
    float times[3];
    for (float& t : times) {
        Advance(0.05f);
        sounds.Play(0);
        sounds.Play(0);  // same frame: ignored
        t = Now();
    }
    EXPECT_FLOAT_EQ(list[0].lastPlayTime, times[2]);
    EXPECT_FLOAT_EQ(list[1].lastPlayTime, times[1]);
    sounds.Play(7);  // never registered
}

TEST_F(GUISoundManagerTest, WithoutSoundManagerEverythingIsInert) {
    GUISoundManager sounds(timers.get(), nullptr);
    // Without a sound manager, AddSound registers nothing.
    sounds.AddSound(0, "audio\\ui\\a.wav");
    sounds.Play(0);
    EXPECT_TRUE(sounds.GetSounds().empty());
}

}  // namespace
