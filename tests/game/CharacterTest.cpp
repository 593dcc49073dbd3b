/*
 * Checks Character on a headless engine with a fixed 0.02 s frame time: how many lines a speech
 * shows, how lines are typed, held and faded, which body and face clips each state plays, the
 * praise sounds, dismissal, clip bounds on a one-frame model, and the clips actually shown.
 * HeardCharacter records requested sound ids instead of playing them. Frame advances the timer,
 * sets MOUSE1, updates the character, renders the GUI and ends the controls frame, so a click is
 * seen for exactly one frame. Run and RunUntil keep the elapsed time in the fixture's time field,
 * which the timing checks measure against.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/config/Controls.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/Model.h"
#include "game/Character.h"
#include "game/GameData.h"
#include "game/screens/GUIGameLoadingWindow.h"
#include "tests/engine/kernel/HeadlessEngine.h"

using namespace Dewdrop;

namespace {

// 50 frames per second.
constexpr float kDt = 0.02f;

// The character with the sounds it asked for.
class HeardCharacter : public Character {
public:
    using Character::Character;
    std::vector<int> sounds;

protected:
    // Records the id instead of playing anything, so tests can compare the order of sounds.
    void PlaySound(int id) override { sounds.push_back(id); }
};

class CharacterTest : public ::testing::Test, public EngineTesting::HeadlessEngine {
protected:
    // The engine is started before the character is made, since the character is built from
    // engine.get(); the destructor drops the character first, while the engine still exists.
    CharacterTest() {
        StartEngine();
        engine->timerManager->SetFixedFrameTime(kDt);
        character = std::make_unique<HeardCharacter>(engine.get(), nullptr, nullptr);
    }
    ~CharacterTest() override {
        character.reset();
        engine.reset();
    }
    // Tests store the line count under KEY_SIZE and each line under KEY_0, KEY_1 and so on.
    void Text(const std::string& key, const std::u16string& text) {
        engine->guiManager->GetTextManager()->SetEntry(key, text);
    }
    void Frame(bool click = false) {
        engine->timerManager->Update();
        engine->controls->SetKeyState("MOUSE1", click);
        character->Update();
        engine->guiManager->Render();
        engine->controls->EndFrame();
        time += kDt;
    }
    void Run(float seconds) {
        // The end is pulled in by half a frame so rounding in the float sum never adds a frame:
        // Run(0.2f) runs exactly 10 frames.
        for (float end = time + seconds - kDt / 2; time < end;) {
            Frame();
        }
    }
    // Frames until the condition holds; false after the limit.
    template <typename F>
    bool RunUntil(F condition, float limit = 20.0f) {
        // The condition is checked before each frame, so one that already holds returns true with
        // no frame run; a last check follows the limit.
        for (float end = time + limit; time < end;) {
            if (condition())
                return true;
            Frame();
        }
        return condition();
    }
    // A level begun and settled: standing with the resting face over.
    void Settle() {
        // Restarts the level beginning and waits for resting face 12, then for the face to finish
        // and speech to end.
        character->SetState(Character::StateLevelBegin);
        ASSERT_TRUE(RunUntil([&] { return character->GetFaceClip() == 12; }));
        ASSERT_TRUE(
            RunUntil([&] { return !character->IsFacePlaying() && character->FinishedSpeaking(); }));
    }

    std::unique_ptr<HeardCharacter> character;
    float time = 0.0f;
};

}  // namespace

TEST_F(CharacterTest, LineCountComesFromTheSizeEntry) {
    struct Case {
        const char* size;  // null: no entry
        int lines;
    };
    // A missing entry or "0" gives one line, "2 lines" is read as 2, "9" is cut to 4 and "-2"
    // raised to 1.
    const Case cases[] = {{nullptr, 1}, {"0", 1}, {"3", 3}, {"2 lines", 2}, {"9", 4}, {"-2", 1}};
    character->SetState(Character::StateLevelBegin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size ? c.size : "missing");
        // Each case uses its own key so entries from earlier cases cannot leak into it.
        const std::string key = std::string("LINE_") + (c.size ? c.size : "none");
        if (c.size) {
            Text(key + "_SIZE",
                 std::u16string(c.size, c.size + std::char_traits<char>::length(c.size)));
        }
        character->Say(key, 1.0f);
        EXPECT_EQ(character->GetLineCount(), c.lines);
        for (int n = 1; n <= Character::kMaxLines; ++n) {
            // Only the bubble window for the current line count is visible.
            EXPECT_EQ(character->GetBubbleWindow(n)->IsEffectivelyVisible(), n == c.lines);
        }
        // A missing line shows the missing-text word rather than nothing.
        EXPECT_EQ(character->GetLineText(0), u"UNKNOWN");
    }
}

TEST_F(CharacterTest, LinesAreTypedInTurnHeldAndFaded) {
    Text("HELLO_SIZE", u"2");
    // Four letters at 40 per second take 0.1 s per line.
    Text("HELLO_0", u"abcd");  // 0.1 s at 40 letters per second
    Text("HELLO_1", u"efgh");
    character->SetState(Character::StateLevelBegin);
    character->Say("HELLO", 1.0f);
    Frame();
    // After one frame the alpha is 2 × 0.02 = 0.04, a fade-in at 2 per second.
    EXPECT_NEAR(character->GetLineAlpha(), 2 * kDt, 1e-4f);
    EXPECT_TRUE(character->GetLineWindow(1)->GetTexts().empty() ||
                character->GetLineWindow(1)->GetTexts()[0]->text.empty());
    // 11 frames in, 0.22 s, the eight letters are not yet all printed; they finish around 0.25 s
    // because the second line starts only on a frame after the first.
    Run(0.2f);
    EXPECT_FALSE(character->IsLinePrinted());
    RunUntil([&] { return character->IsLinePrinted(); });
    const float printedAt = time;
    // Eight letters, the second line after the first (each printer starts on a frame).
    EXPECT_NEAR(printedAt, 0.25f, 0.03f);
    EXPECT_EQ(character->GetLineWindow(1)->GetTexts()[0]->text, u"efgh");
    Run(0.9f);
    EXPECT_FLOAT_EQ(character->GetLineAlpha(), 1.0f);
    EXPECT_FALSE(character->FinishedSpeaking());
    Run(0.32f);
    // 0.9 s later the line is fully shown, and 0.32 s after that it is halfway faded; the text
    // colour follows the same alpha.
    EXPECT_NEAR(character->GetLineAlpha(), 0.5f, 0.05f);
    EXPECT_NEAR(character->GetLineWindow(0)->GetTexts()[0]->colour.a, character->GetLineAlpha(),
                1e-5f);
    RunUntil([&] { return character->FinishedSpeaking(); });
    // From fully printed to finished speaking takes about 1.5 s.
    EXPECT_NEAR(time - printedAt, 1.5f, 0.05f);
    EXPECT_FALSE(character->GetBubbleWindow(2)->IsEffectivelyVisible());
}

TEST_F(CharacterTest, LevelBeginEntersStandsAndGreets) {
    character->SetState(Character::StateLevelBegin);
    // Entering starts with body clip 0, face clip 1 and the window shown.
    EXPECT_EQ(character->GetBodyClip(), 0);
    EXPECT_EQ(character->GetFaceClip(), 1);
    EXPECT_TRUE(character->GetWindow()->IsEffectivelyVisible());
    // 48 frames of entering at 18 per second.
    ASSERT_TRUE(RunUntil([&] { return character->GetBodyClip() == 2; }));
    // 47 / 18 ≈ 2.61 s, since the 48th frame is reached after 47 intervals.
    EXPECT_NEAR(time, 47.0f / 18.0f, 0.05f);
    EXPECT_EQ(character->GetFaceClip(), 2);
    ASSERT_TRUE(RunUntil([&] { return character->GetFaceClip() == 12; }));
    const float armedAt = time;
    ASSERT_TRUE(RunUntil([&] { return !character->FinishedSpeaking(); }));
    // The greeting starts about 0.65 s after the resting face appears.
    EXPECT_NEAR(time - armedAt, 0.65f, 0.03f);
    EXPECT_EQ(character->GetLineKey(), "CHARACTER_LEVEL_BEGIN");
    // The level-begin greeting plays no sound.
    EXPECT_TRUE(character->sounds.empty());
}

TEST_F(CharacterTest, PraiseWaitsForTheFaceAndCyclesNineSounds) {
    Settle();
    // A praise while praise is not allowed is dropped, not kept pending.
    character->SetPraiseAllowed(false);
    character->SetPraise(3);
    EXPECT_FALSE(character->IsPraisePending());
    character->SetPraiseAllowed(true);
    // Face clip for each praise level: 0 gives 3, 1 gives 8, 2 and 3 give 11.
    const int faces[4] = {3, 8, 11, 11};
    for (int i = 0; i < 10; ++i) {
        const int level = i % 4;
        character->SetPraise(level);
        Frame();
        EXPECT_EQ(character->GetFaceClip(), faces[level]);
        EXPECT_EQ(character->GetLineKey(), "CHARACTER_PRAISE_" + std::to_string(level));
        ASSERT_TRUE(RunUntil([&] { return !character->IsFacePlaying(); }));
    }
    ASSERT_EQ(character->sounds.size(), 10u);
    for (std::size_t i = 0; i < character->sounds.size(); ++i) {
        // Sounds cycle through nine ids from kFirstPraiseSound, so the tenth praise wraps back to
        // the first.
        EXPECT_EQ(character->sounds[i], Character::kFirstPraiseSound + int(i % 9));
    }
    EXPECT_EQ(character->sounds[9], Character::kFirstPraiseSound);  // the tenth praise
    // A praise during a praise face waits until the faces are over.
    character->SetPraise(0);
    Frame();
    character->SetPraise(2);
    Frame();
    // The second praise stays pending while face 3 plays, then runs with its own face 11.
    EXPECT_TRUE(character->IsPraisePending());
    EXPECT_EQ(character->GetFaceClip(), 3);
    ASSERT_TRUE(RunUntil([&] { return !character->IsPraisePending(); }));
    EXPECT_EQ(character->GetFaceClip(), 11);
}

TEST_F(CharacterTest, LevelEndGesturesAndLeavesAtOnceWhenDismissed) {
    Settle();
    const float start = time;
    character->LevelEnd();
    EXPECT_EQ(character->GetState(), Character::StateLevelEnd);
    EXPECT_EQ(character->GetLineKey(), "CHARACTER_LEVEL_END");
    ASSERT_TRUE(RunUntil([&] { return character->GetBodyClip() == 6; }));
    // Body clip 6 comes about 1.1 s after LevelEnd with face 0, then face 4 arrives with body 5.
    EXPECT_NEAR(time - start, 1.1f, 0.03f);
    EXPECT_EQ(character->GetFaceClip(), 0);
    ASSERT_TRUE(RunUntil([&] { return character->GetFaceClip() == 4; }));
    EXPECT_EQ(character->GetBodyClip(), 5);
    // Leaving after the level end: the praise face first, then the level-end exit.
    character->Dismiss();
    EXPECT_TRUE(character->IsLeaving());
    EXPECT_EQ(character->GetFaceClip(), 11);
    EXPECT_EQ(character->GetBodyClip(), 5);
    ASSERT_TRUE(RunUntil([&] { return character->GetBodyClip() == 4; }));
    ASSERT_TRUE(RunUntil([&] { return !character->IsShown(); }));
    EXPECT_FALSE(character->GetWindow()->IsEffectivelyVisible());
    EXPECT_TRUE(character->FinishedSpeaking());
}

TEST_F(CharacterTest, DismissDuringALevelLeavesAfterADelayAndEndsTheLine) {
    Settle();
    // A 5 s line is cut short: dismissing clears the pending praise and waits before leaving,
    // while the line fades out within 0.6 s.
    character->Say("CHARACTER_PRAISE_1", 5.0f);
    Run(0.6f);
    character->SetPraise(1);
    const float start = time;
    character->Dismiss();
    EXPECT_FALSE(character->IsPraisePending());
    EXPECT_FALSE(character->IsLeaving());
    Run(0.6f);
    EXPECT_TRUE(character->FinishedSpeaking());  // faded from full within half a second
    ASSERT_TRUE(RunUntil([&] { return character->IsLeaving(); }));
    // Leaving starts about 1.1 s after Dismiss, with body clip 1, and the character is hidden
    // within 3 s more.
    EXPECT_NEAR(time - start, 1.1f, 0.03f);
    EXPECT_EQ(character->GetBodyClip(), 1);
    ASSERT_TRUE(RunUntil([&] { return !character->IsShown(); }, 3.0f));
}

TEST_F(CharacterTest, StageFinishedPlaysItsSoundSaysTheRewardAndAClickEndsIt) {
    Text("CHARACTER_UPGRADE_10_SIZE", u"1");
    Text("CHARACTER_UPGRADE_10_0", u"ab");
    // Stage 10 reaches body 7 about 1.1 s in, then face 11 with body 2 and exactly one sound,
    // kFirstPraiseSound + 1.
    character->StageFinished(10);
    EXPECT_EQ(character->GetState(), Character::StateStageFinished);
    EXPECT_EQ(character->GetBodyClip(), 0);
    ASSERT_TRUE(RunUntil([&] { return character->GetBodyClip() == 7; }));
    EXPECT_NEAR(time, 1.1f, 0.03f);
    ASSERT_TRUE(RunUntil([&] { return character->GetFaceClip() == 11; }));
    EXPECT_EQ(character->GetBodyClip(), 2);
    EXPECT_EQ(character->sounds, std::vector<int>{Character::kFirstPraiseSound + 1});
    ASSERT_TRUE(RunUntil([&] { return !character->FinishedSpeaking(); }));
    EXPECT_EQ(character->GetLineKey(), "CHARACTER_UPGRADE_10");
    ASSERT_TRUE(RunUntil([&] { return character->IsLinePrinted(); }));
    // One second after printing the line is still at full alpha.
    Run(1.0f);
    EXPECT_FLOAT_EQ(character->GetLineAlpha(), 1.0f);  // held for 4 s
    // A single click frame ends the held line, which is gone within 0.52 s.
    Frame(true);
    Run(0.52f);
    EXPECT_TRUE(character->FinishedSpeaking());
}

TEST_F(CharacterTest, AModelWithFewerFramesKeepsEveryClipInsideThem) {
    // Without content every model is the one-frame default box.
    scratch.Write("Data/ui/menus/background/background.ini", "0\n");
    // The loading window loads the game data, and the character is rebuilt with it so its model is
    // the loaded one-frame character model.
    GameData data(engine.get());
    GUIGameLoadingWindow loading(engine.get());
    loading.Show(&data);
    loading.Update();
    ASSERT_TRUE(data.IsLoaded());
    ASSERT_EQ(data.characterModel->GetFrameCount(), 1u);
    character.reset();
    character = std::make_unique<HeardCharacter>(engine.get(), nullptr, &data);
    character->SetState(Character::StateLevelBegin);
    VarnelEngine::Model* model = character->GetWindow()->GetModel();
    ASSERT_NE(model, nullptr);
    // Entering ends at once on the only frame; the greeting still comes.
    Frame();
    EXPECT_EQ(character->GetBodyClip(), 2);
    ASSERT_TRUE(RunUntil([&] { return !character->FinishedSpeaking(); }));
    EXPECT_EQ(character->GetLineKey(), "CHARACTER_LEVEL_BEGIN");
    // Both the current and next animation frames stay on frame 0.
    EXPECT_EQ(model->animation->GetCurrentFrame(), 0u);
    EXPECT_EQ(model->animation->GetNextFrame(), 0u);
    character.reset();
}

TEST_F(CharacterTest, TheMouthMovesWhileALineIsTypedAndTheRestingFaceBreathesAndBlinks) {
    Settle();
    EXPECT_EQ(character->GetShownClip(), 12);
    Text("LONG_SIZE", u"1");
    Text("LONG_0", u"a line long enough to be typed for a second");
    character->Say("LONG", 1.0f);
    std::set<unsigned> mouth;
    // Capped at 60 s; while typing, the shown clip must be 6.
    while (!character->IsLinePrinted() && time < 60.0f) {
        Frame();
        if (!character->IsLinePrinted()) {
            ASSERT_EQ(character->GetShownClip(), 6);
            mouth.insert(character->GetShownFrame());
        }
    }
    // Seven distinct frames of the talking clip appear while the line is typed.
    EXPECT_EQ(mouth.size(), 7u);  // every mouth shape of the talking clip
    Frame();
    EXPECT_EQ(character->GetShownClip(), 12);
    // Resting runs through all its cells, the blink among them, and starts over.
    std::set<unsigned> rest;
    // 150 frames make 3 s of resting on clip 12.
    for (int i = 0; i < 150; ++i) {
        Frame();
        ASSERT_EQ(character->GetShownClip(), 12);
        rest.insert(character->GetShownFrame());
    }
    // 38 distinct frames from 218 to 255 is every frame of that range, since 255 − 218 + 1 = 38.
    EXPECT_EQ(rest.size(), 38u);
    EXPECT_EQ(*rest.begin(), 218u);
    EXPECT_EQ(*rest.rbegin(), 255u);
    // The logical face stays the resting clip all the while.
    EXPECT_EQ(character->GetFaceClip(), 12);
    EXPECT_FALSE(character->IsFacePlaying());
}

TEST_F(CharacterTest, LooksFillTheTimeBetweenTheClips) {
    // Entering steps along.
    character->SetState(Character::StateLevelBegin);
    Frame();
    std::set<unsigned> steps;
    // Entering shows clip 1 through six distinct frames before body clip 0 ends.
    while (character->GetBodyClip() == 0) {
        EXPECT_EQ(character->GetShownClip(), 1);
        steps.insert(character->GetShownFrame());
        Frame();
    }
    EXPECT_EQ(steps.size(), 6u);
    Settle();
    // Pointing, quiet and talking, then back to rest.
    character->SetPointing(true);
    Frame();
    EXPECT_EQ(character->GetShownClip(), 9);
    const unsigned quiet = character->GetShownFrame();
    character->Say("CHARACTER_LEVEL_BEGIN", 0.1f);
    Frame();
    EXPECT_EQ(character->GetShownClip(), 9);
    // Pointing shows clip 9 with a frame below 130 while quiet and 130 or above while speaking.
    EXPECT_LT(quiet, 130u);  // the pointing cells without, then with the mouth moving
    EXPECT_GE(character->GetShownFrame(), 130u);
    character->SetPointing(false);
    ASSERT_TRUE(RunUntil([&] { return character->FinishedSpeaking(); }));
    Frame();
    EXPECT_EQ(character->GetShownClip(), 12);
    // Sent away during a level: surprise while waiting, a wave while leaving.
    character->Dismiss();
    Frame();
    // Clip 7 while waiting to leave, clip 10 once leaving.
    EXPECT_EQ(character->GetShownClip(), 7);
    ASSERT_TRUE(RunUntil([&] { return character->IsLeaving(); }));
    Frame();
    EXPECT_EQ(character->GetShownClip(), 10);
    // The level-end gesture cheers until the face has its own clip again.
    Settle();
    character->LevelEnd();
    ASSERT_TRUE(RunUntil([&] { return character->GetBodyClip() == 6; }));
    ASSERT_TRUE(RunUntil([&] { return !character->IsFacePlaying(); }));
    EXPECT_EQ(character->GetBodyClip(), 6);
    // Once the face is idle, body 6 is still shown as clip 0, and clip 4 is shown once face 4
    // arrives.
    EXPECT_EQ(character->GetShownClip(), 0);
    ASSERT_TRUE(RunUntil([&] { return character->GetFaceClip() == 4; }));
    EXPECT_EQ(character->GetShownClip(), 4);
}
