/*
 * Drives each menu screen through the headless engine one frame at a time, then checks the result
 * it reports through GetResult and what it changed in the config, the sound bank, the profiles or
 * the high score table. The fixture adds three things to MenuTest: a GameData whose menu model
 * slots can be filled by name, an optional sound bank on the silent sound device, and a profile
 * manager in a new folder for each call. Each test builds one screen and keeps it in window. It
 * calls Show, then Run, which calls Update once per frame. A click is a clicked flag that is set
 * and then read during the next frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/config/Config.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScroll.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/null/SoundSystem_Null.h"
#include "framework/HighScoresTable.h"
#include "framework/SoundBank.h"
#include "game/GUIControl.h"
#include "game/GameData.h"
#include "game/Profile.h"
#include "game/ProfileManager.h"
#include "game/screens/GUIGameCompleteWindow.h"
#include "game/screens/GUIGameLogicMenuWindow.h"
#include "game/screens/GUIHighScoresWindow.h"
#include "game/screens/GUIIntroductionWindow.h"
#include "game/screens/GUIMainMenuWindow.h"
#include "game/screens/GUIOptionsWindow.h"
#include "game/screens/GUIProfilesWindow.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace Dewdrop {
namespace {

using namespace VarnelEngine;
using GameFramework::WindowResult;

class MenuWindowsTest : public Testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetUpData();
    }
    // Gives menuModels one slot for each entry of MenuModelList, in the same order, so AddModel
    // can find a model's slot from the index of its name. ProfileListScrollsOnlyPastSevenNames
    // calls this again after windowsTearDown has deleted data.
    void SetUpData() {
        data = std::make_unique<GameData>(engine.get());
        data->menuModels.resize(GameData::MenuModelList().size());
    }
    // Deletes in the reverse of the order things were built. The screen goes first, since it was
    // built with data, profiles and possibly the bank. The profile manager goes before the bank it
    // was given, then the bank, the sound manager and the sound system in turn. The models go
    // last, after data, which points at them.
    void windowsTearDown() override {
        window.reset();
        profiles.reset();
        bank.reset();
        sounds.reset();
        soundSystem.reset();
        data.reset();
        owned.clear();
    }
    // A flat box model entered in the preloaded set under name ("models\..."), with frames
    // of animation when frames > 1.
    Model* AddModel(const std::string& name, Vector3 min, Vector3 max, unsigned frames = 1) {
        // The box is held in owned, which windowsTearDown clears only after data is gone.
        owned.emplace_back(engine->modelManager->CreateBox(min, max, nullptr, 0));
        Model* m = owned.back().get();
        // Models with a single frame get no animation, and FinishAppear leaves them alone.
        if (frames > 1) {
            m->animation = std::make_unique<AnimationControl>(frames, nullptr);
        }
        const auto& list = GameData::MenuModelList();
        // Every list entry whose name matches gets the model. A name that matches none leaves the
        // model owned but placed in no slot.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].name == name) {
                data->menuModels[i] = m;
            }
        }
        return m;
    }
    // A sound bank that really changes volumes, on the silent device.
    void MakeSoundBank() {
        // The options tests check the ready state of this command after Cancel and after Apply, so
        // it is registered before any options window is built.
        engine->config->Register("g_update_video_mode", ConfigType::Command, "", false, nullptr,
                                 false);
        // Built in order of dependence: the sound system, then the sound manager over it, then the
        // bank over the manager and the clock. The bank starts at 0.8, which the options test
        // reads back as the music volume and as slider value 800.
        soundSystem = std::make_unique<SoundSystem_Null>(
            engine->messageManager, engine->fileManager, engine->config, engine->window, false);
        sounds = std::make_unique<SoundManager>(engine->fileManager, soundSystem.get(),
                                                engine->messageManager);
        bank = std::make_unique<GameFramework::SoundBank>(engine->config, sounds.get(),
                                                          engine->timerManager, 0.8f, 0.7f);
    }
    void MakeProfiles(int count) {
        // A fresh folder each time: the manager reads the profiles already saved there.
        const std::string user = "user" + std::to_string(++userFolders);
        profiles = std::make_unique<ProfileManager>(bank.get(), engine->messageManager,
                                                    (folder / user).string());
        // Names run Player A, Player B and so on, so nine profiles are Player A to Player I.
        for (int i = 0; i < count; ++i) {
            profiles->CreateProfile(u"Player " + std::u16string(1, char16_t(u'A' + i)));
        }
        // The last profile in the manager's list becomes current. Every call here asks for at
        // least one profile, so the list is never empty at this point.
        profiles->SetCurrentProfile(profiles->GetProfiles().back().get());
    }
    template <typename W>
    void Run(W& w, int frames = 1) {
        Frames(frames, [&] { w.Update(); });
    }
    // Plays every control's appear animation to its end.
    static void FinishAppear(GUIMenuWindow& w) {
        // A single Update of 100 is the step used to reach the end. Controls that lack an appear
        // window, a model or an animation are passed over.
        for (GUIControl* c : w.GetControls()) {
            GUIWindow* appear = c->GetAppearWindow();
            if (appear && appear->GetModel() && appear->GetModel()->animation) {
                appear->GetModel()->animation->Update(100.0f);
            }
        }
    }

    std::unique_ptr<GameData> data;
    // The menu model slots in data point at these models.
    std::vector<std::unique_ptr<Model>> owned;
    std::unique_ptr<SoundSystem_Null> soundSystem;
    std::unique_ptr<SoundManager> sounds;
    std::unique_ptr<GameFramework::SoundBank> bank;
    std::unique_ptr<ProfileManager> profiles;
    // Counts MakeProfiles calls, which name the folders user1, user2 and so on under folder.
    int userFolders = 0;
    // The one screen under test, owned here so windowsTearDown deletes it before the engine.
    std::unique_ptr<GUIMenuWindow> window;
};

TEST_F(MenuWindowsTest, MainMenuButtonsWaitForTheirAppearAnimations) {
    for (int i = 0; i < GUIMainMenuWindow::kButtonCount; ++i) {
        // Button i spans y from 100+40i to 130+40i, so button 2 covers 180 to 210, and the
        // ten-pixel gaps keep the boxes apart. Each model has 10 animation frames.
        const float y = 100 + 40 * float(i);
        AddModel("models\\main_menu\\button_" + std::to_string(i) + ".mlf", {300, y, 0},
                 {500, y + 30, 0}, 10);
    }
    MakeProfiles(1);
    auto* menu = new GUIMainMenuWindow(root, engine.get(), nullptr, data.get(), manager.get(),
                                       profiles.get());
    window.reset(menu);
    // The title joins this entry with the current profile's name, giving "Welcome, Player A!".
    engine->guiManager->GetTextManager()->SetEntry("MAIN_MENU_WELCOME", u"Welcome");
    menu->Show();
    EXPECT_EQ(menu->GetTitle(), u"Welcome, Player A!");
    GUIControl* options = menu->GetButton(2);
    // Three frames move the clock by only 0.06, so the appear animations are still running and the
    // options button stays disabled.
    Run(*menu, 3);
    ASSERT_TRUE(menu->IsAppearing());
    EXPECT_EQ(options->GetButton()->GetState(), GUIButton::Disabled);
    // A click on the disabled button must leave the result at None.
    Click(options);
    Run(*menu);
    EXPECT_EQ(menu->GetResult(), WindowResult::None);

    // Once the animations have reached their end, the next frame enables the buttons, and the same
    // click now leads to the options.
    FinishAppear(*menu);
    Run(*menu);
    EXPECT_NE(options->GetButton()->GetState(), GUIButton::Disabled);
    Click(options);
    Run(*menu);
    EXPECT_EQ(menu->GetResult(), WindowResult::ToOptions);
}

TEST_F(MenuWindowsTest, MainMenuStartOpensTheIntroductionOnlyOnce) {
    MakeProfiles(1);
    auto* menu = new GUIMainMenuWindow(root, engine.get(), nullptr, data.get(), manager.get(),
                                       profiles.get());
    window.reset(menu);
    menu->Show();
    Run(*menu, 2);
    auto* profile = static_cast<Profile*>(profiles->GetCurrentProfile());
    // The start button leads to the introduction while the profile's introductionPending is set,
    // and straight into the game once it is cleared.
    for (bool pending : {true, false}) {
        profile->introductionPending = pending;
        Click(menu->GetButton(0));
        Run(*menu);
        EXPECT_EQ(menu->GetResult(),
                  pending ? WindowResult::ToIntroduction : WindowResult::StartGame);
        // Released after each round so that the second round is a new click.
        Release(menu->GetButton(0));
    }
}

TEST_F(MenuWindowsTest, OptionsVolumesAreLiveAndCancelRestoresThem) {
    MakeSoundBank();
    MakeProfiles(1);
    auto* options = new GUIOptionsWindow(root, engine.get(), bank.get(), data.get(), manager.get(),
                                         profiles.get());
    window.reset(options);
    // v_mode carries a colour depth, x16, while the resolution list entries hold only width and
    // height, such as 800x600.
    engine->config->SetValue("v_mode", "800x600x16");
    const std::string mode = engine->config->GetValueText("v_mode");
    // Two rounds check that a second Show starts again from the bank's volume and the saved mode,
    // not from the edits cancelled in the first round.
    for (int round = 0; round < 2; ++round) {
        options->Show();
        Run(*options, 2);
        // 1001 positions cover the values 0 to 1000. The bank's music volume 0.8 therefore shows
        // as 800, and the value 250 set below becomes 0.25.
        GUIScroll* music = options->GetMusicSlider()->GetScroll();
        EXPECT_EQ(music->positions, 1001u);
        EXPECT_EQ(music->value, 800u);
        EXPECT_EQ(options->GetResolutions()[std::size_t(options->GetResolutionIndex())].text,
                  "800x600");
        music->value = 250;
        // The volume reaches the bank in this same frame, before any Apply, while the resolution
        // arrow also takes a step.
        Click(options->GetRightArrow());
        Run(*options);
        Release(options->GetRightArrow());
        EXPECT_FLOAT_EQ(bank->GetMusicVolume(), 0.25f);
        // Cancel puts back the 0.8 the window found at Show and leaves v_mode as it was, despite
        // the arrow step.
        Click(options->GetCancelButton());
        Run(*options);
        Release(options->GetCancelButton());
        EXPECT_EQ(options->GetResult(), WindowResult::ToMainMenu);
        EXPECT_FLOAT_EQ(bank->GetMusicVolume(), 0.8f);
        // Sixty frames after Hide, 1.2 of clock time at 0.02 each, let the window close without
        // the volume changing again.
        options->Hide();
        Run(*options, 60);
        EXPECT_FLOAT_EQ(bank->GetMusicVolume(), 0.8f);
        EXPECT_EQ(engine->config->GetValueText("v_mode"), mode);
        EXPECT_TRUE(engine->config->IsReady("g_update_video_mode"));
    }
}

TEST_F(MenuWindowsTest, OptionsApplyWritesTheChosenMode) {
    MakeSoundBank();
    MakeProfiles(1);
    auto* options = new GUIOptionsWindow(root, engine.get(), bank.get(), data.get(), manager.get(),
                                         profiles.get());
    window.reset(options);
    engine->config->SetValue("v_mode", "640x480x16");
    options->Show();
    Run(*options, 2);
    Click(options->GetRightArrow());
    Run(*options);
    Release(options->GetRightArrow());
    // Sound slider value 100 out of 1000 is stored on the current profile as soundVolume 0.1.
    options->GetSoundSlider()->GetScroll()->value = 100;
    Click(options->GetApplyButton());
    Run(*options);
    EXPECT_EQ(options->GetResult(), WindowResult::ToMainMenu);
    // The test expects one step right from 640x480 to select entry 1 of the list. The written
    // v_mode is that entry's text with the old x16 depth kept.
    const auto& next = options->GetResolutions()[1];
    EXPECT_EQ(engine->config->GetValueText("v_mode"), next.text + "x16");
    // Apply, unlike Cancel, leaves g_update_video_mode not ready.
    EXPECT_FALSE(engine->config->IsReady("g_update_video_mode"));
    EXPECT_FLOAT_EQ(profiles->GetCurrentProfile()->soundVolume, 0.1f);
}

TEST_F(MenuWindowsTest, OptionsApplyKeepsTheLanguageAndTheHintDelay) {
    MakeSoundBank();
    MakeProfiles(1);
    int hintDelay = 15;
    std::string language;
    // Both settings are registered bound to the locals hintDelay and language, so the values Apply
    // writes can be read straight from them.
    engine->config->Register("g_hint_delay", ConfigType::Integer, "15", true, &hintDelay, false);
    engine->config->Register("g_language", ConfigType::String, "", true, &language, false);
    engine->config->Register("g_update_language", ConfigType::Command, "", false, nullptr, false);
    auto* options = new GUIOptionsWindow(root, engine.get(), bank.get(), data.get(), manager.get(),
                                         profiles.get());
    window.reset(options);
    // currentLanguage is replaced so that the starting language is "sp", which the window lists at
    // index 5.
    options->currentLanguage = [] { return std::string("sp"); };
    options->Show();
    Run(*options, 2);
    EXPECT_EQ(options->GetLanguageIndex(), 5);
    EXPECT_EQ(options->GetHintDelay(), 15);
    // Round the list from Spanish to English, and the hint down to off and back to 5 s.
    for (GUIControl* arrow : {options->GetLanguageArrow(true), options->GetHintArrow(false),
                              options->GetHintArrow(false), options->GetHintArrow(false),
                              options->GetHintArrow(false), options->GetHintArrow(true)}) {
        // Each arrow is clicked for one frame and released for the next, so repeated clicks of the
        // same arrow each count as one step.
        Click(arrow);
        Run(*options);
        Release(arrow);
        Run(*options);
    }
    EXPECT_EQ(options->GetLanguageIndex(), 0);
    EXPECT_EQ(options->GetHintDelay(), 5);
    Click(options->GetApplyButton());
    Run(*options);
    EXPECT_EQ(options->GetResult(), WindowResult::ToMainMenu);
    // Index 0 is written as the code "en", and the hint delay as 5.
    EXPECT_EQ(language, "en");
    EXPECT_EQ(hintDelay, 5);
    EXPECT_FALSE(engine->config->IsReady("g_update_language")) << "the game switches at once";
}

TEST_F(MenuWindowsTest, ProfileListScrollsOnlyPastSevenNames) {
    struct Case {
        int profiles;
        bool scrollBar;
        unsigned positions;
        int visibleRows;
    };
    // Eight names in seven rows need the scroll bar. With seven or fewer the bar stays hidden and
    // only rows that hold a name are visible, as the three-profile case shows.
    for (const Case& c : {Case{8, true, 2, 7}, Case{7, false, 2, 7}, Case{3, false, 2, 3}}) {
        // Each case deletes the previous case's window, profiles and data and starts again in a
        // new profile folder, so the profile counts do not add up.
        windowsTearDown();
        SetUpData();
        MakeProfiles(c.profiles);
        auto* list = new GUIProfilesWindow(root, engine.get(), nullptr, data.get(), manager.get(),
                                           profiles.get());
        window.reset(list);
        list->Show();
        Run(*list, 2);
        GUIControl* bar = list->GetScrollBar();
        EXPECT_EQ(bar->GetScroll()->IsEffectivelyVisible(), c.scrollBar) << c.profiles;
        EXPECT_EQ(bar->GetScroll()->positions, c.positions) << c.profiles;
        int visible = 0;
        for (int r = 0; r < GUIProfilesWindow::kRows; ++r) {
            visible += list->GetRow(r)->IsEffectivelyVisible() ? 1 : 0;
        }
        EXPECT_EQ(visible, c.visibleRows) << c.profiles;
        // The current profile comes first and cannot be chosen again.
        EXPECT_EQ(list->RowName(0), profiles->GetCurrentProfile()->GetName());
        EXPECT_EQ(list->GetRow(0)->GetState(), GUIButton::Disabled);
        // Hidden and run for 60 frames before the next case deletes it.
        list->Hide();
        Run(*list, 60);
    }
}

TEST_F(MenuWindowsTest, ProfileListRowsFollowTheScrollBar) {
    MakeProfiles(9);
    auto* list = new GUIProfilesWindow(root, engine.get(), nullptr, data.get(), manager.get(),
                                       profiles.get());
    window.reset(list);
    list->Show();
    Run(*list, 2);
    ASSERT_EQ(list->GetNames().size(), 9u);
    // With scroll value 2, row r shows name r+2: row 0 shows the third name and row 6 the ninth,
    // which is the last.
    list->GetScrollBar()->GetScroll()->value = 2;
    Run(*list);
    EXPECT_EQ(list->RowName(0), list->GetNames()[2]);
    EXPECT_EQ(list->RowName(6), list->GetNames()[8]);
    // A click on a row makes that profile current.
    list->GetRow(6)->clicked = true;
    Run(*list);
    EXPECT_EQ(profiles->GetCurrentProfile()->GetName(), list->GetNames()[8]);
    // The row that now holds the current profile is disabled, as row 0 was before.
    EXPECT_EQ(list->GetRow(6)->GetState(), GUIButton::Disabled);
}

TEST_F(MenuWindowsTest, IntroductionTurnsItsPagesThenStartsTheGame) {
    auto* intro = new GUIIntroductionWindow(root, engine.get(), nullptr, data.get(), manager.get());
    window.reset(intro);
    // 25 lines split into pages of 12, 12 and 1, as PagedText splits them.
    engine->guiManager->GetTextManager()->SetEntry("INTRODUCTION_TEXT_SIZE", u"25");
    intro->Show();
    std::vector<int> pages;
    // The guard caps the loop at ten pages if the window never reports a result.
    for (int guard = 0; guard < 10 && intro->GetResult() == WindowResult::None; ++guard) {
        // Sixty frames, 1.2 of clock time, give each page time to fade in before its lines are
        // counted.
        Run(*intro, 60);
        pages.push_back(intro->GetPages().LinesOnPage());
        // Each line on the page is one text queued on the frame window in this frame.
        EXPECT_EQ(int(Queued(intro->GetFrameWindow()).size()), pages.back());
        Click(intro->GetButton());
        Run(*intro);
        Release(intro->GetButton());
    }
    EXPECT_EQ(pages, (std::vector<int>{12, 12, 1}));
    EXPECT_EQ(intro->GetResult(), WindowResult::StartGame);
}

TEST_F(MenuWindowsTest, HighScoresMarkTheNewEntryAndOfferRelaxOnceAfterALostGame) {
    MakeProfiles(1);
    GameFramework::HighScoresTable table((folder / "scores").string(), engine->fileManager,
                                         engine->messageManager);
    // Ann's 500 is added before the player's 300. The entry returned for 300 is passed to Show as
    // the new entry to mark.
    table.AddEntry(500, u"Ann");
    const GameFramework::HighScoreEntry* added = table.AddEntry(300, u"Player A");
    auto* scores = new GUIHighScoresWindow(root, engine.get(), nullptr, data.get(), manager.get(),
                                           profiles.get(), &table);
    window.reset(scores);
    auto* profile = static_cast<Profile*>(profiles->GetCurrentProfile());
    // With relaxOfferPending set, the first click after a lost game offers relax mode. The flag is
    // then cleared, so the second round goes to the main menu.
    profile->relaxOfferPending = true;
    const WindowResult expected[] = {WindowResult::ToRelax, WindowResult::ToMainMenu};
    for (WindowResult result : expected) {
        scores->Show(GameFramework::HighScoresOrigin::GameOver, added);
        Run(*scores, 30);
        // Position, name and score of each entry; the new one in its own font.
        std::vector<int> fonts;
        for (GUIWindow* child : scores->GetFrameWindow()->GetChildren()) {
            // Children of zero size are read as text columns. Any other child adds nothing, since
            // Queued(nullptr) returns an empty list.
            const bool column = child->size.x == 0 && child->size.y == 0;
            for (const TextItem* item : column ? Queued(child) : Queued(nullptr)) {
                fonts.push_back(item->fontId);
            }
        }
        // Three columns (position, name and score), each with two rows: Ann's entry in font 3, and
        // after it the new 300 entry in font 4.
        EXPECT_EQ(fonts, (std::vector<int>{3, 4, 3, 4, 3, 4}));
        Click(scores->GetButton());
        Run(*scores);
        Release(scores->GetButton());
        EXPECT_EQ(scores->GetResult(), result);
        scores->Hide();
        // Hidden and run for 60 frames before the window is shown again for the second round.
        Run(*scores, 60);
    }
    EXPECT_FALSE(profile->relaxOfferPending);
}

TEST_F(MenuWindowsTest, GameLogicMenuChangesFullscreenAndRelaxModeAtOnce) {
    // Fullscreen starts off and v_window_change_mode starts ready, so the change the menu makes to
    // both can be seen.
    engine->config->SetValue("v_fullscreen", "0");
    engine->config->SetReady("v_window_change_mode", true);
    MakeProfiles(1);
    auto* menu = new GUIGameLogicMenuWindow(root, engine.get(), nullptr, data.get(), manager.get(),
                                            profiles.get());
    window.reset(menu);
    menu->Show();
    Run(*menu);
    background.FinishRaise();  // the title panel comes up over the level
    // FakeBackground reports the panel up only after FinishRaise, so these 30 frames are what
    // bring the menu on screen.
    Run(*menu, 30);
    ASSERT_TRUE(menu->IsMenuShown());
    GUICheckBox* fullscreen = menu->GetFullscreenBox()->GetCheckBox();
    GUICheckBox* relax = menu->GetRelaxBox()->GetCheckBox();
    EXPECT_FALSE(fullscreen->checked);
    fullscreen->checked = relax->checked = true;  // as the click toggled them
    fullscreen->clicked = relax->clicked = true;
    Run(*menu);
    // Both changes take effect in that same frame: v_fullscreen is set, v_window_change_mode is no
    // longer ready, and relaxMode is set on the current profile.
    EXPECT_TRUE(engine->config->GetBool("v_fullscreen"));
    EXPECT_FALSE(engine->config->IsReady("v_window_change_mode"));
    EXPECT_TRUE(static_cast<Profile*>(profiles->GetCurrentProfile())->relaxMode);
    fullscreen->clicked = relax->clicked = false;
    Click(menu->GetReturnButton());
    Run(*menu);
    EXPECT_EQ(menu->GetResult(), WindowResult::Resume);
}

TEST_F(MenuWindowsTest, GameCompleteWithoutTheStoryIsDoneAtOnce) {
    auto* complete =
        new GUIGameCompleteWindow(root, engine.get(), nullptr, data.get(), manager.get());
    window.reset(complete);
    // Without the first completion, one frame after Show is enough for Done. The frame is never
    // visible, and the manager's slot is left free.
    complete->SetFirstCompletion(false);
    complete->Show();
    Run(*complete);
    EXPECT_EQ(complete->GetResult(), WindowResult::Done);
    EXPECT_FALSE(complete->IsFrameVisible());
    EXPECT_TRUE(manager->slotFree);
}

}  // namespace
}  // namespace Dewdrop
