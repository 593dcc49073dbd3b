/*
 * Tests the menu background window on top of the shared menu test fixture. Each test builds a
 * background over an in-memory level catalogue, a profile store in the test folder and stage
 * pieces registered in the game data. It then steps the background one frame at a time and checks
 * its state number, which pieces show and at what alpha, and how it hands its title panel to the
 * pause and game-over windows. RunToIdle drives the start-up by setting, in order, the flags the
 * background waits on. The last two tests check the logos window on its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "framework/GUITextPrinter.h"
#include "framework/ProfileBase.h"
#include "game/GameData.h"
#include "game/LevelManager.h"
#include "game/ProfileManager.h"
#include "game/screens/GUIBackgroundWindow.h"
#include "game/screens/GUIGameLogicPauseWindow.h"
#include "game/screens/GUIGameOverWindow.h"
#include "game/screens/GUILogosWindow.h"
#include "game/screens/GUIMenuWindowManager.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace Dewdrop {
namespace {

using GameFramework::ProfileBase;

// Three stages of one, one and two levels.
std::string Catalogue(const std::string& name) {
    // Serves file contents by exact path, so the level manager reads stages without touching the
    // disk. Any other name throws FileError, as a missing file would. Each stage file starts with
    // its level count (1, 1 and 2), matching the three stages that stages_info.ini announces.
    static const std::map<std::string, std::string> files{
        {"data\\levels\\stages_info.ini", "3"},
        {"data\\levels\\stage0.ini", "1\na\n3\nglade\n1\n"},
        {"data\\levels\\stage1.ini", "1\nb\n3\nglade\n1\n"},
        {"data\\levels\\stage2.ini", "2\nc\n3\nglade\n1\nd\n3\nglade\n1\n"},
        {"data\\boards\\a.ini", "1"},
        {"data\\boards\\b.ini", "1"},
        {"data\\boards\\c.ini", "1"},
        {"data\\boards\\d.ini", "1"}};
    auto it = files.find(name);
    if (it == files.end()) {
        throw VarnelEngine::FileError("Failed to open \"" + name + "\" file");
    }
    return it->second;
}

class GUIBackgroundWindowTest : public Testing::MenuTest {
protected:
    // The base fixture runs first because the managers below use its engine and folder; the user
    // folder is created before the profile manager is given its path.
    void SetUp() override {
        MenuTest::SetUp();
        std::filesystem::create_directories(folder / "user");
        profiles = std::make_unique<ProfileManager>(nullptr, engine->messageManager,
                                                    (folder / "user").string());
        levels = std::make_unique<LevelManager>(engine->messageManager, Catalogue);
        data = std::make_unique<GameData>(engine.get());
    }
    // Releases the background first, then the data holding raw pointers to the piece models, then
    // the models and managers, so nothing outlives an object it points at.
    void windowsTearDown() override {
        background.reset();
        data.reset();
        pieces.clear();
        profiles.reset();
        levels.reset();
    }
    // A list with two decorations and stage pieces from stages 0 to 3; the data holds the
    // pieces as the loader would.
    void Build() {
        // The list has six entries, each a name and two numbers. The tests expect two of them back
        // as decorations, the second being entry 4. The pieces registered below refer to entries
        // 1, 2, 3 and 5 by index.
        WriteData("ui/menus/background/background.ini",
                  "6\r\nhill 1 0\r\nmoss 0 0\r\npond 0 1\r\nbridge 0 2\r\nvine 1 0\r\n"
                  "tower 0 3\r\n");
        // Piece i is a box 10 + i wide that belongs to list entry entries[i] and first appears at
        // stage stages[i]. The stage 0 piece is the one the start-up later merges into the
        // decorations.
        const int entries[] = {1, 2, 3, 5};
        const int stages[] = {0, 1, 2, 3};
        for (int i = 0; i < 4; ++i) {
            pieces.emplace_back(
                engine->modelManager->CreateBox({0, 0, 0}, {10.0f + i, 10, 0}, nullptr, 0));
            data->backgroundModels.push_back(pieces.back().get());
            data->backgroundEntries.push_back(entries[i]);
            data->backgroundFromStage.push_back(stages[i]);
        }
        // Built only after the data is filled, because the constructor already reads the list and
        // the pieces: decorations exist right after Build.
        background = std::make_unique<GUIBackgroundWindow>("en", nullptr, engine.get(), data.get(),
                                                           profiles.get(), levels.get());
    }
    void Update() {
        Frame([this] { background->Update(); });
    }
    // Runs the start-up until the menus may appear.
    void RunToIdle() {
        // Without active the background stays in state 0. Up to 1000 frames are allowed to reach
        // state 3, where it reports loadingReady and waits for dataLoaded. In state 4 it waits for
        // idleAcknowledged, and two more frames reach state 6, where menus may appear.
        background->active = true;
        for (int i = 0; i < 1000 && background->GetState() < 3; ++i) {
            Update();
        }
        ASSERT_EQ(background->GetState(), 3);
        Update();
        EXPECT_TRUE(background->loadingReady);
        background->dataLoaded = true;
        Update();
        ASSERT_EQ(background->GetState(), 4);
        background->idleAcknowledged = true;
        Update();
        Update();
        ASSERT_EQ(background->GetState(), 6);
    }
    ProfileBase* MakeProfile(const std::u16string& name, unsigned stage, unsigned level,
                             bool completed) {
        // Sets current and best progress to the same values and makes the profile current, so
        // UpdateStage has one consistent stage and level to read.
        ProfileBase* p = profiles->CreateProfile(name);
        p->currentStage = p->bestStage = stage;
        p->currentLevel = p->bestLevel = level;
        p->bestCompleted = completed;
        profiles->SetCurrentProfile(p);
        return p;
    }
    // Which stage pieces are on screen, by their first stage.
    std::vector<int> ShownStages() const {
        // A piece counts only when its window is visible and its alpha is above 0.0001, so a piece
        // still fading out counts until it is nearly transparent. The order is that of
        // GetStagePieces.
        std::vector<int> shown;
        for (const auto& p : background->GetStagePieces()) {
            if (p.window->IsEffectivelyVisible() && p.alpha > 0.0001f) {
                shown.push_back(p.fromStage);
            }
        }
        return shown;
    }

    std::unique_ptr<ProfileManager> profiles;
    std::unique_ptr<LevelManager> levels;
    std::unique_ptr<GameData> data;
    std::vector<std::unique_ptr<VarnelEngine::Model>> pieces;
    std::unique_ptr<GUIBackgroundWindow> background;
};

TEST_F(GUIBackgroundWindowTest, StartUpPrintsLoadingAndBuildsThePiecesOnceTheDataIsThere) {
    Build();
    EXPECT_EQ(background->GetDecorations().size(), 2u);
    EXPECT_EQ(background->GetDecorations()[1]->GetOrder(), 5);  // entry 4
    // The layer sits at order 7, the menu root at 4, and the stage pieces at 3 once built.
    EXPECT_EQ(background->GetLayer()->GetOrder(), 7);
    EXPECT_EQ(background->GetMenuRoot()->GetOrder(), 4);
    for (int i = 0; i < 10; ++i) {
        Update();
    }
    EXPECT_EQ(background->GetState(), 0);  // nothing before it is activated

    RunToIdle();
    EXPECT_EQ(background->GetTitlePrinter()->GetShownText(), u"UNKNOWN");  // "LOADING"
    // The piece of stage 0 joined the decorations; the others are stage pieces.
    EXPECT_EQ(background->GetDecorations().size(), 3u);
    // Three of the four registered pieces remain, the first of them being the stage 1 piece.
    ASSERT_EQ(background->GetStagePieces().size(), 3u);
    EXPECT_EQ(background->GetStagePieces()[0].window->GetOrder(), 3);
    EXPECT_NE(background->GetRevealEffect(), nullptr);
}

TEST_F(GUIBackgroundWindowTest, PiecesFollowTheProgressOfTheCurrentProfile) {
    struct Case {
        unsigned stage, level;
        bool completed;
        std::vector<int> shown;
    };
    // Stage and level are zero based, and stage 2 has two levels, so level 1 is its last. Only a
    // completed game also shows the piece of stage 3, one past the last stage. At stage 0 no stage
    // piece shows because that piece became a decoration.
    const Case cases[] = {
        {2, 0, false, {1, 2}},
        {2, 1, false, {1, 2}},    // on the last level, not yet won
        {2, 1, true, {1, 2, 3}},  // the game completed: the pieces after the last stage too
        {0, 0, false, {}},
    };
    Build();
    RunToIdle();
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a fresh name (Pa, Pb, ...) so every profile is a new one.
        MakeProfile(u"P" + std::u16string(1, char16_t(u'a' + n++)), c.stage, c.level, c.completed);
        background->UpdateStage();
        // 30 frames of 0.02 s are 0.6 s, enough for a fade at 2 per second to finish before the
        // count.
        for (int i = 0; i < 30; ++i) {
            Update();
        }
        EXPECT_EQ(ShownStages(), c.shown) << c.stage << " " << c.level;
    }
}

TEST_F(GUIBackgroundWindowTest, LessProgressFadesTheHigherPiecesOut) {
    Build();
    // Progress is set before the start-up, so the stage 1 and 2 pieces are fully shown when it
    // ends.
    MakeProfile(u"Far", 2, 0, false);
    background->UpdateStage();
    RunToIdle();
    Update();
    EXPECT_EQ(ShownStages(), (std::vector<int>{1, 2}));
    MakeProfile(u"Near", 1, 0, false);
    background->UpdateStage();
    for (int i = 0; i < 12; ++i) {  // 0.24 s at 2 per second
        Update();
    }
    const auto& p = background->GetStagePieces();
    EXPECT_FLOAT_EQ(p[0].alpha, 1.0f);
    // 12 frames at 2 per second take 0.48 off full alpha, leaving 0.52 on the stage 2 piece, while
    // the stage 1 piece stays at 1.
    EXPECT_NEAR(p[1].alpha, 0.52f, 1e-3);
    // Another 14 frames make 26 in all, or 0.52 s, which takes 1.04 off: the piece falls below the
    // visibility threshold.
    for (int i = 0; i < 14; ++i) {
        Update();
    }
    EXPECT_EQ(ShownStages(), (std::vector<int>{1}));
}

// Butterflies cross now and then and a light wanders while the menus show; over the level
// they are gone.
TEST_F(GUIBackgroundWindowTest, ButterfliesAndLightLiveOnlyWhileTheMenusShow) {
    Build();
    const auto& flies = background->GetButterflies();
    ASSERT_EQ(flies.size(), size_t(GUIBackgroundWindow::kButterflies));
    ASSERT_NE(background->GetLight(), nullptr);
    // True while the light or any butterfly is visible.
    auto anyShown = [&] {
        bool shown = background->GetLight()->IsEffectivelyVisible();
        for (auto* w : flies) {
            shown |= w->IsEffectivelyVisible();
        }
        return shown;
    };
    background->active = true;
    Update();
    EXPECT_FALSE(anyShown()) << "life before the menus";
    RunToIdle();
    std::vector<int> seenFlying(flies.size()), seenResting(flies.size());
    std::vector<float> lastX(flies.size(), -1000);
    // While a butterfly flies, its x must grow every frame. Resetting lastX to -1000 while it
    // rests lets the next crossing start anywhere.
    for (int frame = 0; frame < 3000; ++frame) {  // a minute
        Update();
        EXPECT_TRUE(background->GetLight()->IsEffectivelyVisible());
        for (size_t i = 0; i < flies.size(); ++i) {
            if (!flies[i]->IsEffectivelyVisible()) {
                ++seenResting[i];
                lastX[i] = -1000;
                continue;
            }
            ++seenFlying[i];
            // Left to right across the screen, inside it up and down.
            EXPECT_GT(flies[i]->position.x, lastX[i]);
            EXPECT_GT(flies[i]->position.y, 60);
            EXPECT_LT(flies[i]->position.y, 480);
            lastX[i] = flies[i]->position.x;
        }
    }
    for (size_t i = 0; i < flies.size(); ++i) {
        // Over 500 frames flying and over 200 resting, so each butterfly both crosses and pauses
        // within the minute.
        EXPECT_GT(seenFlying[i], 500) << i;
        EXPECT_GT(seenResting[i], 200) << i;
    }
    background->HideBackground();
    for (int i = 0; i < 30; ++i) {
        Update();
    }
    EXPECT_FALSE(anyShown()) << "life over the level";
}

TEST_F(GUIBackgroundWindowTest, TitlePanelGoesUpOnRequestAndDownWhenReleased) {
    Build();
    RunToIdle();
    // Hiding the background is what a level start does; 30 frames let its fade end.
    background->HideBackground();
    for (int i = 0; i < 30; ++i) {
        Update();
    }
    EXPECT_TRUE(background->IsFadeDone());
    EXPECT_FALSE(background->IsTitlePanelVisible());  // the level is on screen

    // The raise passes through state 7, with the panel visible, to state 8 one frame later, where
    // the panel is up and the title text fully opaque.
    background->RaiseTitlePanel();
    Update();
    EXPECT_EQ(background->GetState(), 7);
    EXPECT_TRUE(background->IsTitlePanelVisible());
    Update();
    EXPECT_EQ(background->GetState(), 8);
    EXPECT_TRUE(background->IsTitlePanelUp());
    EXPECT_TRUE(background->IsTitlePanelJustUp());
    EXPECT_FLOAT_EQ(background->GetTitlePrinter()->GetColour().a, 1.0f);

    // Up clears on the first frame; 30 frames bring the background back to the idle state 6 with
    // the panel gone.
    background->LowerTitlePanel();
    Update();
    EXPECT_FALSE(background->IsTitlePanelUp());
    for (int i = 0; i < 30; ++i) {
        Update();
    }
    EXPECT_EQ(background->GetState(), 6);
    EXPECT_FALSE(background->IsTitlePanelVisible());

    // Showing restarts the fade, which 25 frames of 0.02 s finish.
    background->ShowBackground();
    EXPECT_FALSE(background->IsFadeDone());
    for (int i = 0; i < 25; ++i) {
        Update();
    }
    EXPECT_TRUE(background->IsFadeDone());
    EXPECT_TRUE(background->IsTitlePanelVisible());
    EXPECT_TRUE(background->GetDecorations()[0]->IsEffectivelyVisible());
}

TEST_F(GUIBackgroundWindowTest, ANewStageIsRevealedOnceTheBackgroundIsBack) {
    Build();
    MakeProfile(u"Ann", 1, 0, false);
    background->UpdateStage();
    RunToIdle();
    // Only the profile changes here. StartReveal takes the new stage at once, but the reveal waits
    // until the background is shown again.
    profiles->GetCurrentProfile()->currentStage = 2;
    background->StartReveal();
    EXPECT_EQ(background->GetStage(), 2);
    background->ShowBackground();
    for (int i = 0; i < 25; ++i) {  // the fade in
        Update();
    }
    // After the fade the reveal is pending and still only the stage 1 piece shows.
    EXPECT_TRUE(background->IsRevealPending());
    EXPECT_EQ(ShownStages(), (std::vector<int>{1}));
    for (int i = 0; i < 100; ++i) {  // 1.6 s before the new pieces start to show
        Update();
    }
    // The reveal effect is emitting; 120 more frames end the reveal with the stage 2 piece shown
    // too.
    EXPECT_TRUE(background->GetRevealEffect()->IsEmitting());
    for (int i = 0; i < 120; ++i) {
        Update();
    }
    EXPECT_FALSE(background->IsRevealPending());
    EXPECT_EQ(ShownStages(), (std::vector<int>{1, 2}));
}

TEST_F(GUIBackgroundWindowTest, WindowsOverTheLevelShareTheTitlePanelOneAfterAnother) {
    Build();
    RunToIdle();
    // One manager slot for both windows, each parented to the background's menu root, so pause and
    // game over compete for the same slot and title panel.
    GUIMenuWindowManager slot(background.get());
    slot.slotFree = true;
    VarnelEngine::GUIWindow* menuRoot = background->GetMenuRoot();
    GUIGameLogicPauseWindow pause(menuRoot, engine.get(), nullptr, nullptr, &slot);
    GUIGameOverWindow over(menuRoot, engine.get(), nullptr, nullptr, &slot);
    auto frame = [&] {
        background->Update();
        pause.Update();
        over.Update();
    };
    background->HideBackground();  // the level starts
    Frames(30, frame);

    // Two rounds check that the slot and panel are fully given back after a pause, so a second
    // pause behaves the same.
    for (int round = 0; round < 2; ++round) {
        pause.Show();
        Frames(10, frame);
        EXPECT_EQ(background->GetState(), 8) << round;
        EXPECT_TRUE(pause.IsFrameVisible()) << round;
        pause.Hide();  // back to the level
        Frames(40, frame);
        EXPECT_FALSE(pause.IsFrameVisible()) << round;
        EXPECT_FALSE(background->IsTitlePanelVisible()) << round;
        EXPECT_TRUE(slot.slotFree) << round;
    }

    over.Show();
    Frames(10, frame);
    ASSERT_TRUE(over.IsFrameVisible());
    // A press and release on continue makes the game-over window leave. Frames are counted from
    // the release frame until the result reads Done.
    Click(over.GetContinueButton());
    Frame(frame);
    Release(over.GetContinueButton());
    int frames = 1;
    while (over.GetResult() != GameFramework::WindowResult::Done && frames < 100) {
        Frame(frame);
        ++frames;
    }
    EXPECT_NEAR(frames, 26, 1);  // the half-second fade of the background
    EXPECT_TRUE(background->GetDecorations()[0]->IsEffectivelyVisible());
}

TEST_F(GUIBackgroundWindowTest, MissingListsAreLoggedAndTheBackgroundStillRuns) {
    // Built without Build, so no list file or pieces exist. The constructor logs the missing list
    // through the message manager, and the start-up still reaches the idle state.
    background = std::make_unique<GUIBackgroundWindow>("en", nullptr, engine.get(), data.get(),
                                                       profiles.get(), levels.get());
    bool logged = false;
    for (const auto& m : engine->messageManager->GetFrameMessages()) {
        logged |= m.text.find("Background have no thematic models") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    EXPECT_TRUE(background->GetTitleModels().empty());
    RunToIdle();
}

TEST_F(GUIBackgroundWindowTest, LogosAreDoneAtOnceWithoutThePublisherPicture) {
    // No picture file was written, so the window is done after its first update.
    GUILogosWindow logos(engine.get());
    logos.Show();
    Frame([&] { logos.Update(); });
    EXPECT_EQ(logos.GetResult(), GameFramework::WindowResult::Done);
    EXPECT_EQ(logos.GetPicture(), nullptr);
}

TEST_F(GUIBackgroundWindowTest, ThePublisherPictureIsHeldThenFadedOut) {
    // The file holds no real image, yet the window still gets a picture for it.
    WriteData("ui/menus/textures/publisher_logo_big.jpg", "not really a picture");
    GUILogosWindow logos(engine.get());
    logos.Show();
    ASSERT_NE(logos.GetPicture(), nullptr);
    int frames = 0;
    while (logos.GetResult() != GameFramework::WindowResult::Done && frames < 1000) {
        Frame([&] { logos.Update(); });
        ++frames;
    }
    EXPECT_NEAR(frames, 125, 1);  // 1.5 s held and 1 s of fading, in frames of 0.02 s
    logos.Hide();
    // Hiding releases the picture.
    EXPECT_EQ(logos.GetPicture(), nullptr);
}

}  // namespace
}  // namespace Dewdrop
