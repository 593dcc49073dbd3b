/*
 * Drives the end-of-level windows and the map screen through MenuTest's frame loop.
 * GUILevelCompleteWindow fills the stage bar, counts the energy bonus into the profile's score and
 * leads on to the upgrade. GUIStartGameLogicWindow reads map.gmf, lays out its marks and chooses
 * or starts levels. GUIUpgradeWindow shows a stage's reward and closes on a late click. SetUp
 * creates a current profile, a LevelManager over a fixed in-memory catalogue and a six-mark map.
 * Windows are built later inside each test, so a map rewritten before building is the one that
 * gets read. Window callbacks are replaced with lambdas that count calls or return the energy
 * share.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "engine/config/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUITextManager.h"
#include "engine/kernel/Error.h"
#include "game/AutoPlayDriver.h"
#include "game/Character.h"
#include "game/GUIControl.h"
#include "game/LevelManager.h"
#include "game/ProfileManager.h"
#include "game/screens/GUILevelCompleteWindow.h"
#include "game/screens/GUIStartGameLogicWindow.h"
#include "game/screens/GUIUpgradeWindow.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace Dewdrop {
namespace {

using GameFramework::StartGameOrigin;
using GameFramework::UpgradeOrigin;
using GameFramework::WindowResult;

// Marks at x = 100, 140, ... along y = 200: stage 0 holds levels 0 to 3, stage 1 levels 0, 1.
std::string MapBytes(const std::vector<std::uint32_t>& kinds) {
    // File layout: a 4-byte total size, a five-character tag, a 4-byte version, the mark count,
    // and then for each mark its kind followed by 16 floats. Every value is copied as raw bytes in
    // host byte order.
    std::string body;
    // Appends exactly four raw bytes from p, which suits both the uint32 fields and the floats.
    auto put = [&body](const void* p) { body.append(static_cast<const char*>(p), 4); };
    const std::uint32_t n = std::uint32_t(kinds.size());
    put(&n);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        put(&kinds[i]);
        // The matrix is a row-major identity with the translation in the last column. Mark i
        // stands at x = 100 + 40i and y = 200, so mark 2 is at x = 180.
        const float m[16] = {1, 0, 0, 100.0f + 40.0f * float(i), 0, 1, 0, 200, 0, 0, 1, 0, 0,
                             0, 0, 1};
        for (const float& f : m) {
            put(&f);
        }
    }
    // 13 is the size field plus the tag plus the version (4 + 5 + 4), so size is the length of the
    // whole file, header included.
    const std::uint32_t size = std::uint32_t(13 + body.size()), version = 100;
    std::string bytes(reinterpret_cast<const char*>(&size), 4);
    bytes += "PHGMF";
    bytes.append(reinterpret_cast<const char*>(&version), 4);
    return bytes + body;
}

class EndScreensTest : public Testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        profiles = std::make_unique<ProfileManager>(nullptr, nullptr, (folder / "user").string());
        profile = profiles->CreateProfile(u"Ann");
        profiles->SetCurrentProfile(profile);
        // stages_info names two stages. stage0 lists four levels on boards a to d and stage1 lists
        // two on boards a and b. The one-number board files give the weights used by the stage
        // bar: 1 to 4 in stage 0 and 1, 2 in stage 1.
        const std::map<std::string, std::string> catalogue{
            {"data\\levels\\stages_info.ini", "2"},
            {"data\\levels\\stage0.ini", "4\na\n3\ne\n1\nb\n3\ne\n1\nc\n3\ne\n1\nd\n3\ne\n1\n"},
            {"data\\levels\\stage1.ini", "2\na\n3\ne\n1\nb\n3\ne\n1\n"},
            {"data\\boards\\a.ini", "1"},
            {"data\\boards\\b.ini", "2"},
            {"data\\boards\\c.ini", "3"},
            {"data\\boards\\d.ini", "4"}};
        levels = std::make_unique<LevelManager>(
            nullptr, [catalogue](const std::string& name) { return catalogue.at(name); });
        // Marks 0 to 3 are stage 0 levels 0 to 3. Mark 4 is the check point that opens stage 1,
        // and mark 5 is stage 1 level 1.
        WriteMap(MapBytes({0, 3, 3, 1, 2, 3}));
    }
    void windowsTearDown() override {
        // The windows are released here, before the rest of the fixture is torn down.
        levelComplete.reset();
        startGame.reset();
        upgrade.reset();
    }
    void WriteMap(const std::string& bytes) {
        std::filesystem::path p = folder / "data" / "ui" / "menus" / "map" / "map.gmf";
        // The folders are created first, because writing the file into a missing directory would
        // fail.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void MakeLevelComplete() {
        levelComplete = std::make_unique<GUILevelCompleteWindow>(
            root, engine.get(), nullptr, nullptr, manager.get(), profiles.get(), levels.get());
        // Only calls are counted here, so a test can check how many drains and reveals each step
        // causes.
        levelComplete->onManaDrain = [this] { ++manaDrains; };
        // The energy share returned here is what the bonus is computed from: 1000 at 0.5 gives
        // 500.
        levelComplete->onEnergyDrain = [this] { return energyShare; };
        levelComplete->onStageReveal = [this] { ++reveals; };
    }
    void MakeStartGame() {
        startGame = std::make_unique<GUIStartGameLogicWindow>(root, engine.get(), nullptr, nullptr,
                                                              manager.get(), profiles.get());
    }
    // Shows the window over the level and runs it until it has faded in.
    void ShowLevelComplete(unsigned stage, unsigned level, int potential, bool relax) {
        levelComplete->SetLevel(stage, level, potential, relax);
        levelComplete->Show();
        Frame([this] { levelComplete->Update(); });
        // The window raises the background panel over the level. FinishRaise completes that raise
        // so the fade-in can proceed.
        EXPECT_TRUE(levelComplete->IsPanelRaised());  // shown over the level
        background.FinishRaise();
        LevelCompleteUp();
    }
    void LevelCompleteUp() {
        // 80 frames are enough to reach full alpha. An ASSERT in a helper only returns from the
        // helper, and the test goes on running.
        Frames(80, [this] { levelComplete->Update(); });
        ASSERT_FLOAT_EQ(levelComplete->GetAlpha(), 1.0f);
    }
    // Frames until the window reports something (at most n).
    template <typename W>
    WindowResult RunUntilResult(W& window, int n) {
        // Returns the first result other than None within n frames, and None if none comes.
        for (int i = 0; i < n; ++i) {
            Frame([&] { window.Update(); });
            if (window.GetResult() != WindowResult::None) {
                return window.GetResult();
            }
        }
        return WindowResult::None;
    }
    // Returns the first queued text item that is a key on the button's main window, or an empty
    // string if there is none.
    std::string CaptionKey(GUIControl* button) {
        for (const auto* item : Queued(button->GetMainWindow())) {
            if (item->isKey) {
                return item->key;
            }
        }
        return {};
    }
    bool Queues(VarnelEngine::GUIWindow* w, const std::string& key) {
        for (const auto* item : Queued(w)) {
            if (item->isKey && item->key == key) {
                return true;
            }
        }
        return false;
    }
    // One frame of the mouse at p: the button under it sees the press and the release.
    void MouseFrame(GUIMapElement& mark, bool down) {
        Frame([&] {
            engine->controls->SetKeyState("MOUSE1", down);
            mark.GetButton()->Update(mark.GetModelWindow()->position, down, down);
            startGame->Update();
            engine->controls->EndFrame();
        });
    }

    std::unique_ptr<ProfileManager> profiles;
    GameFramework::ProfileBase* profile = nullptr;
    std::unique_ptr<LevelManager> levels;
    std::unique_ptr<GUILevelCompleteWindow> levelComplete;
    std::unique_ptr<GUIStartGameLogicWindow> startGame;
    std::unique_ptr<GUIUpgradeWindow> upgrade;
    int manaDrains = 0;
    int reveals = 0;
    float energyShare = 0.5f;
};

TEST_F(EndScreensTest, LevelCompleteFillsTheStageBarAndPaysTheEnergyBonus) {
    MakeLevelComplete();
    profile->totalScore = 40;
    levelComplete->SetLevel(0, 2, 1000, false);
    levelComplete->Show();
    // Levels 0 and 1 weigh 1 + 2 of the stage's 10, so the bar starts at 0.3 and the caption shows
    // 30 / 100.
    EXPECT_FLOAT_EQ(levelComplete->GetCount().GetBar(), 0.3f);
    EXPECT_NE(levelComplete->GetManaCaption().find(u" (30 / 100)"), std::u16string::npos);
    Frame([this] { levelComplete->Update(); });
    background.FinishRaise();
    LevelCompleteUp();
    // The mana drain fires once, after the window has faded in.
    EXPECT_EQ(manaDrains, 1);
    Frames(150, [this] { levelComplete->Update(); });  // 3 s: the bar is full, the count runs
    // 150 frames are 3 s at 20 ms a frame. By then level 2's weight of 3 has been added and the
    // bar reads 0.6.
    EXPECT_FLOAT_EQ(levelComplete->GetCount().GetBar(), 0.6f);
    EXPECT_NE(levelComplete->GetManaCaption().find(u"(60 / 100)"), std::u16string::npos);
    EXPECT_TRUE(Queues(levelComplete->GetBonusWindow(), "LEVEL_COMPLETE_ENERGY_BONUS"));
    EXPECT_EQ(CaptionKey(levelComplete->GetButton()), "CONTINUE");
    Frames(100, [this] { levelComplete->Update(); });
    EXPECT_EQ(levelComplete->GetCount().GetBonus(), 500);
    // The bonus of 1000 × 0.5 = 500 has been added to the earlier 40 points.
    EXPECT_EQ(profile->totalScore, 540);

    Click(levelComplete->GetButton());
    const WindowResult result = RunUntilResult(*levelComplete, 200);
    EXPECT_EQ(result, WindowResult::Done);
    // The background comes back once on Done, and there is no stage reveal because level 2 is not
    // the last level of stage 0.
    EXPECT_EQ(background.shows, 1);
    EXPECT_EQ(reveals, 0);
    // Closing the window does not pay the bonus a second time.
    EXPECT_EQ(profile->totalScore, 540);
}

TEST_F(EndScreensTest, ABonusSavedWithTheLevelIsShownButNotPaidTwice) {
    MakeLevelComplete();
    // What the won level saved: its final bonus is the one the count reaches.
    const int bonus = LevelCompleteCount::FinalBonus(1000, energyShare, false);
    EXPECT_EQ(bonus, 500);
    EXPECT_EQ(LevelCompleteCount::FinalBonus(1000, energyShare, true), 0);
    profile->totalScore = 40 + bonus;
    // A prepaid bonus is only shown by the count; it is not added to the score again.
    levelComplete->SetPrepaidBonus(bonus);
    levelComplete->SetLevel(0, 2, 1000, false);
    levelComplete->Show();
    Frame([this] { levelComplete->Update(); });
    background.FinishRaise();
    LevelCompleteUp();
    Frames(250, [this] { levelComplete->Update(); });
    EXPECT_EQ(levelComplete->GetCount().GetBonus(), 500);
    EXPECT_EQ(profile->totalScore, 540);
    Click(levelComplete->GetButton());
    EXPECT_EQ(RunUntilResult(*levelComplete, 200), WindowResult::Done);
    EXPECT_EQ(profile->totalScore, 540);
}

TEST_F(EndScreensTest, TheLastLevelOfAStageLeadsToTheUpgradeAndAClickPaysAtOnce) {
    MakeLevelComplete();
    // A share of 0.8 on a potential of 1000 makes the bonus 800.
    energyShare = 0.8f;
    ShowLevelComplete(0, 3, 1000, false);
    Frames(10, [this] { levelComplete->Update(); });
    EXPECT_EQ(CaptionKey(levelComplete->GetButton()), "LEVEL_COMPLETE_UPGRADE");
    // After 10 frames nothing has been paid yet.
    EXPECT_EQ(profile->totalScore, 0);
    Click(levelComplete->GetButton());
    Frame([this] { levelComplete->Update(); });
    Release(levelComplete->GetButton());
    // A click during the count pays the whole remaining bonus at once and triggers the stage
    // reveal exactly once.
    EXPECT_EQ(profile->totalScore, 800);  // the whole bonus at once
    EXPECT_EQ(reveals, 1);
    EXPECT_EQ(RunUntilResult(*levelComplete, 200), WindowResult::ToUpgrade);
    // The bonus was saved with the profile.
    auto again = std::make_unique<ProfileManager>(nullptr, nullptr, (folder / "user").string());
    ASSERT_NE(again->FindProfile(u"Ann"), nullptr);
    EXPECT_EQ(again->FindProfile(u"Ann")->totalScore, 800);
}

TEST_F(EndScreensTest, AFinishedStageIsNamedByItsLastLevelsWindowAndByItsReward) {
    VarnelEngine::GUITextManager* texts = engine->guiManager->GetTextManager();
    texts->SetEntry("STAGE_NAME_1", u"The Firefly Path");
    texts->SetEntry("LEVEL_COMPLETE_TITLE", u"Level complete!");
    MakeLevelComplete();
    for (unsigned level : {0u, 1u}) {
        SCOPED_TRACE(level);
        ShowLevelComplete(1, level, 1000, false);
        Frames(10, [this] { levelComplete->Update(); });
        // Level 1 is the last level of stage 1, so its window is titled with the stage's name and
        // queues that stage's completion line.
        const bool last = level == 1;
        EXPECT_EQ(levelComplete->GetTitle(), last ? u"The Firefly Path" : u"Level complete!");
        EXPECT_TRUE(Queues(levelComplete->GetGoalWindow(),
                           last ? "STAGE_COMPLETE_LINE_1" : "LEVEL_COMPLETE_GOAL"));
        levelComplete->Hide();
        // The window is hidden and given 30 frames to close before it is shown again for the next
        // level.
        Frames(30, [this] { levelComplete->Update(); });
    }

    // The reward names the stage in the title panel and fades its place in.
    upgrade = std::make_unique<GUIUpgradeWindow>(root, engine.get(), manager.get());
    // The character is reported as speaking throughout, yet the picture still fades in fully
    // within 40 frames.
    upgrade->isCharacterSpeaking = [] { return true; };
    upgrade->SetStage(1);
    upgrade->Open(UpgradeOrigin::AfterLevel);
    Frames(40, [this] { upgrade->Update(); });
    EXPECT_EQ(background.printed, u"The Firefly Path");
    ASSERT_NE(upgrade->GetPicture(), nullptr);
    EXPECT_FLOAT_EQ(upgrade->GetPictureAlpha(), 1.0f);
    EXPECT_TRUE(upgrade->GetPicture()->GetFlags() & VarnelEngine::WINDOW_VISIBLE);
    upgrade->Hide();
    // Hide drops the picture's alpha to 0 at once.
    EXPECT_FLOAT_EQ(upgrade->GetPictureAlpha(), 0.0f);

    // Shown from the main menu, the place is the menu's scenery itself.
    background.printed.clear();
    // Opened from the main menu, no stage name is printed and the picture stays hidden.
    upgrade->Open(UpgradeOrigin::MainMenu);
    Frames(40, [this] { upgrade->Update(); });
    EXPECT_TRUE(background.printed.empty());
    EXPECT_FLOAT_EQ(upgrade->GetPictureAlpha(), 0.0f);
    upgrade->Hide();
}

TEST_F(EndScreensTest, RelaxModeShowsNoBonus) {
    MakeLevelComplete();
    ShowLevelComplete(1, 0, 1000, true);
    bool captionSeen = false;
    Frames(300, [&] {
        levelComplete->Update();
        // The bonus caption is checked on every frame, so it fails to appear at any point, not
        // just at the end.
        captionSeen |= Queues(levelComplete->GetBonusWindow(), "LEVEL_COMPLETE_ENERGY_BONUS");
    });
    EXPECT_FALSE(captionSeen);
    EXPECT_EQ(profile->totalScore, 0);
    // Relax mode pays nothing. Stage 1's bar after its level 0 is 1 of 1 + 2.
    EXPECT_NEAR(levelComplete->GetCount().GetBar(), 1.0f / 3, 1e-6);  // weights 1, 2 of stage 1
}

TEST_F(EndScreensTest, TheMapChoosesUpToTheBestLevel) {
    MakeStartGame();
    ASSERT_EQ(startGame->GetMarks().size(), 6u);
    // The check point mark itself belongs to the stage it opens.
    EXPECT_EQ(startGame->GetMarks()[4]->GetStage(), 1u);  // the check point opens stage 1
    EXPECT_EQ(startGame->GetMarks()[3]->GetStage(), 0u);
    profile->bestStage = 0;
    profile->bestLevel = 2;
    startGame->Show(StartGameOrigin::Menus);
    Frames(120, [this] { startGame->Update(); });
    GUIMapElement& beyond = *startGame->GetMarks()[5];
    // Mark 5 is enabled, but its level lies past the best position, 0-2.
    ASSERT_TRUE(beyond.IsEnabled());
    MouseFrame(beyond, true);
    MouseFrame(beyond, false);
    // Clicking past the best chooses the best level, mark 2. A single click does not start the
    // game.
    EXPECT_EQ(startGame->GetMap().GetChosen(), 2);
    EXPECT_EQ(profile->currentStage, 0u);
    EXPECT_EQ(profile->currentLevel, 2u);
    EXPECT_EQ(startGame->GetMarks()[2]->GetState(), GUIMapElement::Current);
    EXPECT_EQ(startGame->GetResult(), WindowResult::None);

    // A double click on a mark starts its level.
    GUIMapElement& first = *startGame->GetMarks()[1];
    // Press, release, press: the second press on the same mark counts as a double click. The final
    // release then starts stage 0 level 1.
    for (bool down : {true, false, true}) {
        MouseFrame(first, down);
    }
    MouseFrame(first, false);
    EXPECT_EQ(startGame->GetResult(), WindowResult::StartGame);
    EXPECT_EQ(profile->currentLevel, 1u);
}

TEST_F(EndScreensTest, AfterALevelOnlyTheButtonsAct) {
    MakeStartGame();
    for (StartGameOrigin mode : {StartGameOrigin::AfterLevel, StartGameOrigin::AfterStage}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Current and best are both 0-1, so the map shows mark 1 as chosen.
        profile->currentStage = profile->bestStage = 0;
        profile->currentLevel = profile->bestLevel = 1;
        startGame->Show(mode);
        Frames(150, [this] { startGame->Update(); });
        EXPECT_EQ(CaptionKey(startGame->GetStartButton()), "START_GAME_CONTINUE");
        GUIMapElement& earlier = *startGame->GetMarks()[0];
        // After a level, marks are disabled and clicking one changes neither the profile nor the
        // choice.
        EXPECT_FALSE(earlier.IsEnabled());
        MouseFrame(earlier, true);
        MouseFrame(earlier, false);
        EXPECT_EQ(profile->currentLevel, 1u);
        EXPECT_EQ(startGame->GetMap().GetChosen(), 1);
        Click(startGame->GetStartButton());
        // The start button gives StartGame on the very frame it is clicked.
        EXPECT_EQ(RunUntilResult(*startGame, 1), WindowResult::StartGame);
        // The release ends this press, so the back button's click that follows is a separate one.
        Release(startGame->GetStartButton());
        Click(startGame->GetBackButton());
        EXPECT_EQ(RunUntilResult(*startGame, 1), WindowResult::ToMainMenu);
        Release(startGame->GetBackButton());
        // The window is hidden and given 100 frames to close before the next mode is shown.
        startGame->Hide();
        Frames(100, [this] { startGame->Update(); });
    }
}

// The bot keeps playing after the last level: it picks the first level on the map, as a
// player replaying would, and otherwise starts the level the map shows.
TEST_F(EndScreensTest, TheBotReplaysFromTheFirstLevelOnceTheGameIsComplete) {
    MakeStartGame();
    const auto centre = [](const VarnelEngine::GUIWindow* w) {
        const VarnelEngine::GUIRect r = w->GetClickArea();
        return std::pair{r.x + r.width / 2, r.y + r.height / 2};
    };
    const auto target = [this](const std::optional<AutoPlayDriver::MenuAction>& a) {
        // With no action the target is (-1, -1), which matches neither expected point.
        return a ? std::pair{a->x, a->y} : std::pair{-1.0f, -1.0f};
    };
    const auto start = centre(startGame->GetStartButton()->GetMainWindow());
    const auto firstMark = centre(startGame->GetMarks()[0]->GetButton());
    struct Case {
        bool completed;
        unsigned stage, level;  // the current position; the best is the last level, (1, 1)
        bool picksFirst;
    } cases[] = {{true, 1, 1, true}, {false, 1, 1, false}, {true, 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.completed << " " << c.stage << "-" << c.level);
        profile->bestStage = 1;
        profile->bestLevel = 1;
        profile->bestCompleted = c.completed;
        profile->currentStage = c.stage;
        profile->currentLevel = c.level;
        startGame->Show(StartGameOrigin::Menus);
        Frames(150, [this] { startGame->Update(); });
        const std::vector<GameFramework::GUIScreenWindowBase*> screens{startGame.get()};
        EXPECT_EQ(target(AutoPlayDriver::ChooseMenuAction(screens)),
                  c.picksFirst ? firstMark : start);
        if (c.picksFirst) {
            GUIMapElement& mark = *startGame->GetMarks()[0];
            MouseFrame(mark, true);
            MouseFrame(mark, false);
            // Clicking the first mark moves the profile to 0-0. From there the bot presses Start.
            EXPECT_EQ(profile->currentStage, 0u);
            EXPECT_EQ(profile->currentLevel, 0u);
            EXPECT_EQ(target(AutoPlayDriver::ChooseMenuAction(screens)), start);
        }
        startGame->Hide();
        Frames(100, [this] { startGame->Update(); });
    }
}

TEST_F(EndScreensTest, ContinuingAGameInProgressStartsAtOnce) {
    MakeStartGame();
    profile->gameInProgress = true;
    startGame->Show(StartGameOrigin::ContinueGame);
    Frame([this] { startGame->Update(); });
    // With a game in progress, ContinueGame starts at once, resets the mode to None and keeps the
    // frame hidden.
    EXPECT_EQ(startGame->GetResult(), WindowResult::StartGame);
    EXPECT_EQ(startGame->GetMode(), StartGameOrigin::None);
    EXPECT_FALSE(startGame->IsFrameVisible());
    profile->gameInProgress = false;
    // Without a game in progress, the same origin shows the map and waits for a choice.
    startGame->Show(StartGameOrigin::ContinueGame);  // no game in progress: an ordinary choice
    Frame([this] { startGame->Update(); });
    EXPECT_EQ(startGame->GetResult(), WindowResult::None);
    EXPECT_TRUE(startGame->IsFrameVisible());
}

TEST_F(EndScreensTest, AMissingOrDamagedMapIsFatal) {
    // An empty file and a map whose second mark has kind 7 both make construction throw
    // FatalError.
    for (const std::string& bytes : {std::string(), MapBytes({0, 7})}) {
        WriteMap(bytes);
        EXPECT_THROW(MakeStartGame(), VarnelEngine::FatalError);
    }
    // A missing map file is fatal as well.
    std::filesystem::remove(folder / "data" / "ui" / "menus" / "map" / "map.gmf");
    EXPECT_THROW(MakeStartGame(), VarnelEngine::FatalError);
}

TEST_F(EndScreensTest, TheUpgradeWindowClosesOnAClickAfterOneSecond) {
    upgrade = std::make_unique<GUIUpgradeWindow>(root, engine.get(), manager.get());
    bool speaking = true;
    upgrade->isCharacterSpeaking = [&speaking] { return speaking; };
    // Press, update, end the frame and release, all within one frame, so the window sees a single
    // click.
    auto click = [this] {
        Frame([this] {
            engine->controls->SetKeyState("MOUSE1", true);
            upgrade->Update();
            engine->controls->EndFrame();
            engine->controls->SetKeyState("MOUSE1", false);
        });
    };
    for (UpgradeOrigin origin : {UpgradeOrigin::AfterLevel, UpgradeOrigin::MainMenu}) {
        SCOPED_TRACE(static_cast<int>(origin));
        speaking = true;
        upgrade->Open(origin);
        Frames(100, [this] { upgrade->Update(); });
        // While the character speaks the clock does not run, and the window keeps its slot taken.
        EXPECT_FLOAT_EQ(upgrade->GetTime(), 0.0f);  // the time stands while the character speaks
        EXPECT_FALSE(manager->slotFree);
        speaking = false;
        Frames(40, [this] { upgrade->Update(); });
        // Forty frames, 0.8 s, after the speech is too early, so the click is ignored.
        click();  // too early
        EXPECT_FALSE(upgrade->IsClosing());
        // 180 frames after the speech is 3.6 s. By then the hint is fully shown and its caption
        // queued.
        Frames(140, [this] { upgrade->Update(); });  // 3.6 s
        EXPECT_FLOAT_EQ(upgrade->GetHintAlpha(), 1.0f);
        EXPECT_TRUE(Queues(upgrade->GetLayer(), "HIT_MOUSE_BUTTON_TO_CONTINUE"));
        click();
        EXPECT_TRUE(upgrade->IsClosing());
        Frames(10, [this] { upgrade->Update(); });
        // Ten frames after the click, 0.2 s, the hint has faded by 1.5 × 0.2 to about 0.7.
        EXPECT_NEAR(upgrade->GetHintAlpha(), 1.0f - 1.5f * 0.2f, 0.02f);
        const WindowResult want = origin == UpgradeOrigin::MainMenu ? WindowResult::ToMainMenu
                                                                    : WindowResult::ToStageComplete;
        // Closing frees the slot. The result depends on where the window was opened from.
        EXPECT_EQ(RunUntilResult(*upgrade, 40), want);
        EXPECT_TRUE(manager->slotFree);
        upgrade->Hide();
    }
    // Only after a level does the place come back over the level screen.
    EXPECT_EQ(background.shows, 1);
}

TEST_F(EndScreensTest, LeavingTheUpgradeAsTheGuideBeginsSendsItAwayWithItsLine) {
    auto guide = std::make_unique<Character>(engine.get(), nullptr, nullptr);
    upgrade = std::make_unique<GUIUpgradeWindow>(root, engine.get(), manager.get());
    int leaves = 0;
    upgrade->isCharacterSpeaking = [&] { return !guide->FinishedSpeaking(); };
    // Leaving the window dismisses the guide, just as the level screen would.
    upgrade->onLeave = [&] {
        ++leaves;
        guide->Dismiss();
    };
    // Hiding a window that was never opened does not call onLeave.
    upgrade->Hide();  // never opened: the guide is left alone
    EXPECT_EQ(leaves, 0);

    auto step = [&](bool click) {
        Frame([&] {
            engine->controls->SetKeyState("MOUSE1", click);
            // The guide is updated before the window, so the window reads this frame's speaking
            // state.
            guide->Update();
            upgrade->Update();
            engine->controls->EndFrame();
            engine->controls->SetKeyState("MOUSE1", false);
        });
    };
    guide->StageFinished(0);
    upgrade->Open(UpgradeOrigin::AfterLevel);
    int frames = 0;
    // Steps until the guide starts its stage line, for at most 500 frames.
    for (; guide->FinishedSpeaking() && frames < 500; ++frames) {
        step(false);
    }
    ASSERT_FALSE(guide->FinishedSpeaking());
    EXPECT_EQ(guide->GetLineKey(), "CHARACTER_UPGRADE_0");
    EXPECT_FALSE(guide->IsLinePrinted());
    // Clicking while the line is still being typed closes the window, calls onLeave once and sends
    // the guide away.
    step(true);  // the player leaves while the line is still being typed
    EXPECT_TRUE(upgrade->IsClosing());
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(guide->IsLeaving());
    WindowResult result = WindowResult::None;
    for (int i = 0; i < 60 && result == WindowResult::None; ++i) {
        step(false);
        result = upgrade->GetResult();
    }
    EXPECT_EQ(result, WindowResult::ToStageComplete);
    upgrade->Hide();
    // Hiding the window after its result does not call onLeave a second time.
    EXPECT_EQ(leaves, 1);
    // The line is gone within half a second of the click, the guide soon after.
    for (int i = 0; i < 25; ++i) {
        step(false);
    }
    // 25 frames after the click, 0.5 s, the line is gone. The guide itself is gone within the next
    // 150 frames.
    EXPECT_TRUE(guide->FinishedSpeaking());
    for (int i = 0; i < 150 && guide->IsShown(); ++i) {
        step(false);
    }
    EXPECT_FALSE(guide->IsShown());

    // Hidden while up (the program leaves the place some other way): the guide goes too.
    guide->StageFinished(0);
    upgrade->Open(UpgradeOrigin::AfterLevel);
    step(false);
    ASSERT_TRUE(upgrade->IsUp());
    // Hiding the window while it is still up also calls onLeave, so the guide leaves with it.
    upgrade->Hide();
    EXPECT_EQ(leaves, 2);
    EXPECT_TRUE(guide->IsLeaving());
    // The guide is destroyed here, while the window that captured it is still alive.
    guide.reset();
}

}  // namespace
}  // namespace Dewdrop
