/*
 * Drives buttons, check boxes, edit boxes, sliders and scroll bars one frame at a time and checks
 * their states, clicks, sounds, caret, view and values. The fixture wires a null sound system into
 * a SoundManager and a GUISoundManager, registers ids 0 to 12 against one sound file, and detects
 * plays by watching each sound's lastPlayTime. Each Frame advances the shared clock before calling
 * Update, so hover sounds, caret blinking and held-arrow repeats follow the dt passed in.
 */
#include <gtest/gtest.h>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIScroll.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUISoundManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/null/SoundSystem_Null.h"
#include "tests/engine/gui/GUITestSupport.h"

using namespace GUITest;

namespace {

class GUIControlsTest : public ::testing::Test, public GUIFixture {
protected:
    // The three sound objects are built in declaration order, each given a pointer to the one
    // before, so the fields below must keep the order soundSystem, soundManager, sounds.
    GUIControlsTest()
        : soundSystem(&log, &files, nullptr, nullptr, false),
          soundManager(&files, &soundSystem, &log),
          sounds(timers.get(), &soundManager) {
        // Every id from 0 to 12 gets an entry, so GetSounds().at(id) in Plays finds one for any id
        // in that range.
        for (int id = 0; id <= 12; ++id) {
            sounds.AddSound(id, "audio\\ui\\missing.wav");
        }
        // The clock reaches 1 s before any control exists; the caret test reads its first update
        // as that 1.0 s.
        Advance(1);
    }
    // How many times sound id has played since the last call.
    int Plays(int id) {
        // Plays sees a change in the first entry's last play time, not a count, so two plays
        // between calls still give 1. Example: seen 0 and lastPlayTime 1.05 give 1, and the next
        // call with no new play gives 0.
        float t = sounds.GetSounds().at(id)[0].lastPlayTime;
        int played = t != seen[id] ? 1 : 0;
        seen[id] = t;
        return played;
    }
    // At (100,100) with size 50 by 20, so the point in (120,110) falls inside and out (10,10)
    // outside.
    std::unique_ptr<GUIButton> Button() {
        return std::make_unique<GUIButton>(&log, &fonts, &texts, &sounds, WINDOW_VISIBLE,
                                           GUIPoint{100, 100}, GUIPoint{50, 20}, nullptr);
    }
    // One frame: the clock moves, then the control is updated.
    bool Frame(GUIWindow& w, GUIPoint p, bool held, bool pressed, float dt = 0.05f) {
        // Advancing first gives every Update a new time, which Plays needs to tell one play from
        // the next.
        Advance(dt);
        return w.Update(p, held, pressed);
    }

    SoundSystem_Null soundSystem;
    SoundManager soundManager;
    GUISoundManager sounds;
    // Last play time seen per id; operator[] yields 0 for an id not yet asked about.
    std::map<int, float> seen;
    const GUIPoint in{120, 110}, out{10, 10};
};

TEST_F(GUIControlsTest, ButtonClicksOnlyOnReleaseAfterPressInside) {
    // A click needs both the press and the release inside; leaving while held drops to Normal
    // without cancelling, so a release back inside still clicks.
    auto b = Button();
    Frame(*b, out, true, true);  // press outside
    Frame(*b, in, true, false);
    Frame(*b, in, false, false);  // release inside
    EXPECT_FALSE(b->clicked);

    Frame(*b, in, true, true);  // press inside
    EXPECT_EQ(b->GetState(), GUIButton::Pushed);
    Frame(*b, out, true, false);  // dragged out
    EXPECT_EQ(b->GetState(), GUIButton::Normal);
    Frame(*b, out, false, false);
    EXPECT_FALSE(b->clicked);

    Frame(*b, in, true, true);
    Frame(*b, out, true, false);
    Frame(*b, in, true, false);  // and back in
    Frame(*b, in, false, false);
    EXPECT_TRUE(b->clicked);
    EXPECT_EQ(b->GetState(), GUIButton::Highlighted);
    Frame(*b, in, false, false);
    EXPECT_FALSE(b->clicked);  // one update only
}

TEST_F(GUIControlsTest, HoverSoundOncePerEntryAndNotForTheCreationPosition) {
    auto b = Button();
    // Primes seen so that only plays after this point count.
    Plays(0);
    Frame(*b, in, false, false);  // under the cursor when created
    EXPECT_EQ(Plays(0), 0);
    Frame(*b, out, false, false);
    Frame(*b, in, false, false);
    EXPECT_EQ(Plays(0), 1);
    Frame(*b, in, false, false);
    EXPECT_EQ(Plays(0), 0);
    // Pressing plays id 1, apart from the hover sound on id 0.
    Frame(*b, in, true, true);
    EXPECT_EQ(Plays(1), 1);
}

TEST_F(GUIControlsTest, DisabledButtonAndCheckBoxStates) {
    auto b = Button();
    b->SetEnabled(false);
    EXPECT_EQ(b->GetState(), GUIButton::Disabled);
    // A disabled button reports nothing even when pressed inside.
    EXPECT_FALSE(Frame(*b, in, true, true));
    b->SetEnabled(true);
    EXPECT_EQ(b->GetState(), GUIButton::Normal);

    GUICheckBox box(&log, &fonts, &texts, &sounds, {100, 100}, {50, 20}, nullptr);
    // The check box constructor takes no visibility flag, unlike the button, so it is made visible
    // before it can react.
    box.SetVisible(true);
    Frame(box, in, true, true);
    EXPECT_EQ(box.GetState(), 2);
    Frame(box, in, false, false);
    // The check is set on the release that follows a press inside.
    EXPECT_TRUE(box.checked);
    EXPECT_EQ(box.GetState(), 4);
    box.SetEnabled(false);
    EXPECT_EQ(box.GetState(), 7);
}

class GUIEditBoxTest : public GUIControlsTest {
protected:
    GUIEditBoxTest() { SimpleFont(1); }  // 10 units per glyph, space 10
    std::unique_ptr<GUIEditBox> Box(int maxLength = 20, float maxWidth = 1000,
                                    float visibleWidth = 1000) {
        // The box sits at the origin, 300 by 30, with its text drawn from offset (28,4); maxLength
        // caps the characters, maxWidth the text width and visibleWidth the shown span, in font
        // units.
        return std::make_unique<GUIEditBox>(&log, &fonts, &texts, timers.get(), &sounds, nullptr,
                                            nullptr, WINDOW_VISIBLE, GUIPoint{0, 0},
                                            GUIPoint{300, 30}, 1, Color(), GUIPoint{28, 4},
                                            maxLength, maxWidth, visibleWidth, nullptr);
    }
    void Type(GUIEditBox& box, const std::u16string& s) {
        for (char16_t c : s) {
            // true marks a typed character; control keys such as kBackspace are sent with false.
            box.HandleKey(true, c);
        }
    }
};

TEST_F(GUIEditBoxTest, TwentyFirstCharacterRefusedAndBackspaceAtTheEnd) {
    auto box = Box();
    // Twenty characters fill the box, and a full box keeps its caret on the last character, index
    // 19, rather than at 20.
    Type(*box, u"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(box->GetText().size(), 20u);
    EXPECT_EQ(box->GetCaret(), 19);
    EXPECT_FALSE(box->HandleKey(true, u'U'));
    EXPECT_EQ(box->GetCaret(), 19);
    // Backspace here removes the T under the caret; the caret, now at the end of 19 characters,
    // stays at 19.
    EXPECT_TRUE(box->HandleKey(false, GUIEditBox::kBackspace));
    EXPECT_EQ(box->GetText(), u"ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(box->GetCaret(), 19);
    EXPECT_TRUE(box->HandleKey(false, GUIEditBox::kBackspace));
    EXPECT_EQ(box->GetText(), u"ABCDEFGHIJKLMNOPQR");  // the one before the caret
    EXPECT_EQ(box->GetCaret(), 18);
    // The font from SimpleFont has no glyph for #, so it is refused, while space is accepted.
    EXPECT_FALSE(box->HandleKey(true, u'#'));  // no glyph
    EXPECT_TRUE(box->HandleKey(true, u' '));
}

TEST_F(GUIEditBoxTest, BackspaceBeforeTheLastCharacterErasesTheOneBeforeTheCaret) {
    // Only a full box keeps its caret on the last character; in a short one the caret one
    // before the end is an ordinary position.
    auto box = Box();
    Type(*box, u"abc");
    box->HandleKey(false, GUIEditBox::kEnd);
    box->HandleKey(false, GUIEditBox::kLeft);
    ASSERT_EQ(box->GetCaret(), 2);
    // With the caret at 2 in abc, the b before it goes and the caret moves back to 1.
    EXPECT_TRUE(box->HandleKey(false, GUIEditBox::kBackspace));
    EXPECT_EQ(box->GetText(), u"ac");
    EXPECT_EQ(box->GetCaret(), 1);
}

TEST_F(GUIEditBoxTest, DeleteHomeEndAndOverwrite) {
    auto box = Box();
    box->SetText(u"Hello");
    // SetText leaves the caret after the last character.
    EXPECT_EQ(box->GetCaret(), 5);
    EXPECT_FALSE(box->HandleKey(false, GUIEditBox::kDelete));  // at the end
    EXPECT_EQ(box->GetText(), u"Hello");
    box->HandleKey(false, GUIEditBox::kHome);
    box->HandleKey(false, GUIEditBox::kRight);
    // Home then Right puts the caret at 1, so Delete removes the e after it.
    EXPECT_TRUE(box->HandleKey(false, GUIEditBox::kDelete));
    EXPECT_EQ(box->GetText(), u"Hllo");
    box->HandleKey(false, GUIEditBox::kInsert);
    EXPECT_TRUE(box->IsOverwrite());
    // In overwrite mode the two W replace the l at positions 1 and 2.
    Type(*box, u"WW");
    EXPECT_EQ(box->GetText(), u"HWWo");
    box->HandleKey(false, GUIEditBox::kEnd);
    // At the end there is nothing to overwrite, so x is appended.
    Type(*box, u"x");
    EXPECT_EQ(box->GetText(), u"HWWox");
    // too wide for maxTextWidth: refused in insert mode, replaced in overwrite mode inside
    auto narrow = Box(20, 50);
    narrow->SetText(u"ABCDE");
    // At 10 units per glyph ABCDE already measures the 50 limit; a sixth glyph would reach 60 and
    // is refused.
    EXPECT_FALSE(narrow->HandleKey(true, u'F'));
    narrow->HandleKey(false, GUIEditBox::kHome);
    narrow->HandleKey(false, GUIEditBox::kInsert);
    // Replacing A keeps the width at 50, so overwriting is allowed where inserting was not.
    EXPECT_TRUE(narrow->HandleKey(true, u'Z'));
    EXPECT_EQ(narrow->GetText(), u"ZBCDE");
}

TEST_F(GUIEditBoxTest, ViewScrollsByFive) {
    auto box = Box(40, 1000, 100);  // nine glyphs and the caret
    Type(*box, u"ABCDEFGHI");
    // Nine glyphs and the caret fill the 100 units exactly, so nothing scrolls yet.
    EXPECT_EQ(box->GetFirstVisible(), 0);
    Type(*box, u"J");
    EXPECT_EQ(box->GetFirstVisible(), 1);  // typing at the end refits to the nearest fit
    Type(*box, u"KLMNOPQRSTUVWXYZ");
    EXPECT_EQ(box->GetCaret(), 26);
    // With the caret at 26 the view starts at 17, leaving 9 glyphs before the caret.
    EXPECT_EQ(box->GetFirstVisible(), 17);
    box->HandleKey(false, GUIEditBox::kHome);
    struct {
        int rights, caret, first;
    } steps[] = {{8, 8, 0}, {1, 9, 5}, {4, 13, 5}, {1, 14, 10}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.rights; ++i) {
            box->HandleKey(false, GUIEditBox::kRight);
        }
        EXPECT_EQ(box->GetCaret(), s.caret);
        EXPECT_EQ(box->GetFirstVisible(), s.first);
    }
    for (int i = 0; i < 3; ++i) {
        box->HandleKey(false, GUIEditBox::kLeft);
    }
    // Moving left from 14 to 11 stays inside the view that starts at 10.
    EXPECT_EQ(box->GetFirstVisible(), 10);
    box->HandleKey(false, GUIEditBox::kLeft);  // onto the first visible character
    EXPECT_EQ(box->GetCaret(), 10);
    EXPECT_EQ(box->GetFirstVisible(), 5);
    // Ten characters from index 5 are shown.
    EXPECT_EQ(box->GetShownText(), u"FGHIJKLMNO");
}

TEST_F(GUIEditBoxTest, QueuesTextAndBlinkingCaret) {
    auto box = Box();
    box->Update({0, 0}, false, false);   // 1.0 s: the caret's on phase
    ASSERT_EQ(box->GetTextCount(), 1u);  // empty text: only the caret, at the text start
    EXPECT_EQ(box->GetTexts()[0]->text, u"_");
    EXPECT_FLOAT_EQ(box->GetTexts()[0]->offset.x, 28);
    box->Render();
    box->SetText(u"AB");
    Advance(0.5f);  // off phase
    box->Update({0, 0}, false, false);
    ASSERT_EQ(box->GetTextCount(), 1u);
    EXPECT_EQ(box->GetTexts()[0]->text, u"AB");
    box->Render();
    // At 1.9 s the caret is on again and queued after the text, at 28 plus two glyphs of 10, so x
    // 48.
    Advance(0.4f);
    box->Update({0, 0}, false, false);
    ASSERT_EQ(box->GetTextCount(), 2u);
    EXPECT_FLOAT_EQ(box->GetTexts()[1]->offset.x, 48);
}

TEST_F(GUIEditBoxTest, WithAFixedFrameTimeTheCaretBlinksByTheFrames) {
    // The box updates below run without Advance, yet the caret changes phase, following 0.25 s of
    // frame time per update.
    timers->SetFixedFrameTime(0.25f);
    timers->Update();
    auto box = Box();
    std::string phases;
    for (int frame = 1; frame <= 4; ++frame) {  // 0.25 s to 1.0 s of summed frame time
        box->Update({0, 0}, false, false);
        phases += box->GetTextCount() == 1 ? "on " : "off ";
        box->Render();
    }
    // On at 0.25 s, off at 0.5 and 0.75 s, on again at 1.0 s.
    EXPECT_EQ(phases, "on off off on ");
}

TEST_F(GUIControlsTest, SliderRoundsHalfUpAndFollowsTheThumb) {
    GUISlider slider(&log, &fonts, &texts, &sounds, WINDOW_VISIBLE, {100, 100}, {220, 20}, false,
                     {0, 0}, {200, 0}, nullptr);
    slider.CreateThumb({20, 20});
    // Eleven positions give values 0 to 10, so a fraction f maps to f times 10 rounded half up:
    // 4.5 gives 5, 5.5 gives 6.
    slider.positions = 11;
    EXPECT_EQ(slider.ValueForFraction(0.45f), 5u);
    EXPECT_EQ(slider.ValueForFraction(0.55f), 6u);
    // 1.7 times 10 lies above the range and clamps to 10.
    EXPECT_EQ(slider.ValueForFraction(1.7f), 10u);
    // x is the slider's left 100, plus half the 20-unit thumb, plus 90 of the 200-unit track: 90 /
    // 200 = 0.45, so value 5.
    Frame(slider, {100 + 10 + 90, 110}, true, true);  // t = 0.45
    EXPECT_TRUE(slider.IsThumbPressed());
    EXPECT_EQ(slider.value, 5u);
    Frame(slider, {100 + 10 + 110, 110}, true, false);  // t = 0.55
    EXPECT_EQ(slider.value, 6u);
    // Value 6 of 10 puts the thumb 0.6 times 200 = 120 along the track.
    EXPECT_FLOAT_EQ(slider.GetThumbPosition().x, 100 + 120);
    slider.inverted = true;
    // Inverted, the thumb sits at (1 - 0.6) times 200 = 80.
    EXPECT_FLOAT_EQ(slider.GetThumbPosition().x, 100 + 80);
    slider.positions = 1;
    EXPECT_FLOAT_EQ(slider.GetFraction(), 1);  // inverted 0
    // With a single position every fraction gives 0.
    EXPECT_EQ(slider.ValueForFraction(0.7f), 0u);
    slider.SetEnabled(false);
    EXPECT_EQ(slider.GetState(), GUISlider::Disabled);
    // Disabled, the slider ignores the held mouse and Update returns false.
    EXPECT_FALSE(Frame(slider, {150, 110}, true, false));
}

TEST_F(GUIControlsTest, ScrollStepRepeatsEveryFifteenHundredths) {
    GUIScroll scroll(&log, &fonts, &texts, &sounds, timers.get(), WINDOW_VISIBLE, {0, 0}, {300, 20},
                     false, {20, 0}, {260, 0}, nullptr);
    scroll.CreateThumb({20, 20});
    scroll.SetIncreaseButton({280, 0}, {20, 20});
    scroll.SetDecreaseButton({0, 0}, {20, 20});
    // With the arrows at x 0 to 20 and 280 to 300, the point (290,10) hits the increase arrow and
    // (10,10) the decrease arrow.
    scroll.positions = 100;
    EXPECT_EQ(scroll.GetThumb()->GetOrder(), 2);
    GUIPoint inc{290, 10};
    Frame(scroll, inc, true, true, 0.05f);
    EXPECT_EQ(scroll.value, 1u);  // the frame of the press
    EXPECT_TRUE(scroll.IsThumbPressed());
    for (int i = 0; i < 9; ++i) {  // held until 0.5 s
        Frame(scroll, inc, true, false, 0.05f);
    }
    // Counting from the press, repeats come at 0.15, 0.30 and 0.45 s, three steps on top of the
    // first.
    EXPECT_EQ(scroll.value, 4u);
    Frame(scroll, inc, false, false, 0.05f);
    scroll.step = 3;
    // With step 3 the decrease arrow takes 4 to 1.
    Frame(scroll, {10, 10}, true, true, 0.05f);
    EXPECT_EQ(scroll.value, 1u);
    Frame(scroll, {10, 10}, false, false, 0.05f);
    Frame(scroll, {10, 10}, true, true, 0.05f);
    // 1 - 3 cannot go below the first position, so the value stops at 0.
    EXPECT_EQ(scroll.value, 0u);
}

TEST_F(GUIControlsTest, ScrollArrowPressedFromKeysOrPadMovesOneStep) {
    GUIScroll scroll(&log, &fonts, &texts, &sounds, timers.get(), WINDOW_VISIBLE, {0, 0}, {300, 20},
                     false, {20, 0}, {260, 0}, nullptr);
    scroll.CreateThumb({20, 20});
    GUIButton* increase = scroll.SetIncreaseButton({280, 0}, {20, 20});
    GUIButton* decrease = scroll.SetDecreaseButton({0, 0}, {20, 20});
    scroll.positions = 5;
    scroll.step = 3;
    const GUIPoint away{150, 100};  // the mouse rests elsewhere
    // Activate presses the arrow without the mouse, as a key or pad press would.
    increase->Activate();
    Frame(scroll, away, false, false, 0.05f);
    // One activation moves one step of 3.
    EXPECT_EQ(scroll.value, 3u);
    Frame(scroll, away, false, false, 0.05f);  // one press, one step
    EXPECT_EQ(scroll.value, 3u);
    // 3 + 3 would be 6, above 4, the last value of five positions, so the value stops at 4.
    increase->Activate();
    Frame(scroll, away, false, false, 0.05f);
    EXPECT_EQ(scroll.value, 4u);  // held at the end
    decrease->Activate();
    // Two activations before one frame still give a single step: 4 - 3 = 1.
    decrease->Activate();
    Frame(scroll, away, false, false, 0.05f);
    EXPECT_EQ(scroll.value, 1u);
    decrease->Activate();
    Frame(scroll, away, false, false, 0.05f);
    EXPECT_EQ(scroll.value, 0u);
}

}  // namespace
