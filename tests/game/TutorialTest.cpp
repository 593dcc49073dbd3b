/*
 * Runs tutorial lessons on a real board. The fixture builds a Harness from a cell plan, a new
 * profile in a temporary folder, a Character without windows and, when asked, a CameraControl, and
 * then a Tutorial bound to all of them. Step advances the board, then the tutorial, then the
 * character by one Harness::kDt frame, and adds to the elapsed time; Run and RunUntil loop over
 * Step. Pending reloads the profile from disk, so it sees what the tutorial saved rather than what
 * is in memory. The last test plays a whole level through GameLogic with a greedy AutoPlayer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "BoardTestSupport.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Camera.h"
#include "game/AutoPlayer.h"
#include "game/BoardTopViewCamera.h"
#include "game/CameraControl.h"
#include "game/Character.h"
#include "game/CharacterBoardEvents.h"
#include "game/GameLogic.h"
#include "game/LevelRecord.h"
#include "game/Profile.h"
#include "game/Tutorial.h"
#include "tests/engine/files/TempFolder.h"

using namespace DewdropTest;

namespace {

constexpr float kDt = Harness::kDt;

// One level with its tutorial: the board, a new profile, the character (without windows:
// its lines count as typed at once) and, when asked, the camera control.
class TutorialTest : public ::testing::Test {
protected:
    void Start(const std::vector<CellPlan>& plan, unsigned levelIndex = 0, bool camera = false,
               float energyFactor = 1.0f) {
        // The last argument scales the level's energy. NoLessonOnceTheLevelIsOver passes 0 to get
        // a board with no energy at all.
        harness = std::make_unique<Harness>(MakeLayout(plan), 5, false, energyFactor);
        profile = std::make_unique<Profile>(&log, folder.path);
        // A new profile has every lesson pending, so the swap lesson comes first unless a test
        // clears its flag.
        profile->Create(u"Ann");
        level.level = levelIndex;
        if (camera) {
            VarnelEngine::BoundingBox bounds({-50, -40, 0}, {50, 40, 10});
            bounds.Update();
            cameraControl =
                std::make_unique<CameraControl>(bounds, CameraFileValues{300, 0, 200, 0, 250},
                                                nullptr, nullptr, &view, &log, nullptr);
        }
        // The character is put in its level-begin state before the Tutorial is built on it.
        character.SetState(Character::StateLevelBegin);
        // The camera control passed here is null unless camera was requested, so only the camera
        // test gets one.
        tutorial = std::make_unique<Tutorial>(&character, cameraControl.get(), *harness->board,
                                              level, profile.get(), nullptr);
    }
    void Step(const BoardInput& input = {}) {
        harness->Frame(input);
        tutorial->Update(kDt);
        character.Update(kDt);
        time += kDt;
    }
    void Run(float seconds) {
        // The end is pulled back by half a frame so float drift neither adds nor drops a frame.
        // Run(6.9f) runs the frames that fit in 6.9 s and no more.
        for (float end = time + seconds - kDt / 2; time < end;) {
            Step();
        }
    }
    template <typename F>
    bool RunUntil(F condition, float limit = 60.0f) {
        // The condition is checked before each step and once more when the limit is reached. The
        // result is true if the condition held at some check within the limit.
        for (float end = time + limit; time < end;) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }
    // Lessons are numbered from 1 here but stored from index 0, so Pending(1) reads
    // lessonPending[0], the swap lesson. A separate Profile is loaded from the file so that only
    // saved values count.
    bool Pending(int byte) const {
        Profile saved(nullptr, folder.path);
        saved.Load(profile->GetFileName());
        return saved.lessonPending[byte - 1];
    }
    // One frame with the cell under the mouse and the button both pressed and held. This is how a
    // single pick of that cell looks to the board.
    void Click(Cell* cell) {
        BoardInput input;
        input.picked = cell;
        input.mousePressed = true;
        input.mouseHeld = true;
        Step(input);
    }

    TempFolder folder;
    VarnelEngine::MessageManager log{"", "", "test", false, false};
    VarnelEngine::Camera view{false};
    LevelRecord level;
    std::unique_ptr<Harness> harness;
    std::unique_ptr<Profile> profile;
    std::unique_ptr<CameraControl> cameraControl;
    // All three pointers are null, so the character has no windows and its lines count as typed at
    // once.
    Character character{nullptr, nullptr, nullptr};
    std::unique_ptr<Tutorial> tutorial;
    float time = 0.0f;
};

}  // namespace

TEST_F(TutorialTest, SwapLessonStartsAfterSevenSecondsAndJumpsOnACombination) {
    Start(Rectangle(6, 12));
    Step();
    // The swap lesson is chosen in the very first frame.
    EXPECT_EQ(tutorial->GetLesson(), Tutorial::Swap);
    EXPECT_FALSE(character.IsPraiseAllowed());
    // Praise set while a lesson runs is not kept.
    character.SetPraise(2);
    EXPECT_FALSE(character.IsPraisePending());  // no praise while a lesson runs
    // At 6.9 s the lesson is still on step 0. Another 0.15 s passes the seven-second mark, and the
    // first line is spoken.
    Run(6.9f);
    EXPECT_EQ(tutorial->GetStep(), 0);
    EXPECT_NE(character.GetLineKey(), "CHARACTER_TUTORIAL_MAKE_SWAP_0");
    Run(0.15f);
    EXPECT_EQ(tutorial->GetStep(), 1);
    EXPECT_EQ(character.GetLineKey(), "CHARACTER_TUTORIAL_MAKE_SWAP_0");

    // The player does not wait for the rest: a combination from the board's tips.
    const std::vector<Cell*> tips = harness->board->GetTips();
    ASSERT_GE(tips.size(), 2u);
    Click(tips[0]);
    Click(tips[1]);
    ASSERT_TRUE(RunUntil([&] { return harness->board->GetDestroyedThisStep() > 0; }, 10.0f));
    // The combination jumps straight to step 7 and the line SWAP_4, skipping the lines in between.
    EXPECT_EQ(tutorial->GetStep(), 7);
    EXPECT_EQ(character.GetLineKey(), "CHARACTER_TUTORIAL_MAKE_SWAP_4");
    EXPECT_FALSE(tutorial->IsPointerVisible());
    EXPECT_FALSE(character.IsPointing());

    // The remaining lines, then the lesson is stored as given and praise is back.
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetLesson() == Tutorial::None; }));
    EXPECT_EQ(character.GetLineKey(), "CHARACTER_TUTORIAL_MAKE_SWAP_7");
    // Once the lesson ends, it is saved as given while the next lesson, double mana, stays
    // pending.
    EXPECT_FALSE(Pending(1));
    EXPECT_TRUE(Pending(2));
    // Praise is allowed again only after one more frame.
    Step();
    EXPECT_TRUE(character.IsPraiseAllowed());
}

TEST_F(TutorialTest, SwapLessonPointsAtTheTipAndFollowsTheSelection) {
    Start(Rectangle(6, 12));
    // Step 5 is where the pointer comes up on the tip.
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 5; }));
    EXPECT_EQ(character.GetLineKey(), "CHARACTER_TUTORIAL_MAKE_SWAP_2");
    const std::vector<Cell*> tips = harness->board->GetTips();
    ASSERT_GE(tips.size(), 2u);
    ASSERT_TRUE(tutorial->IsPointerVisible());
    EXPECT_TRUE(character.IsPointing());  // the guide points the way too
    const Cell* first = tutorial->GetPointerCell();
    Run(0.5f);
    // The pointer fades in, and 0.5 s after it appears its alpha is about 0.5.
    EXPECT_NEAR(tutorial->GetPointerAlpha(), 0.5f, 0.02f);
    Click(const_cast<Cell*>(first));
    // Picking the first tip moves the pointer on to its partner, and the line advances to SWAP_3
    // without leaving step 5.
    EXPECT_NE(tutorial->GetPointerCell(), first);
    EXPECT_EQ(character.GetLineKey(), "CHARACTER_TUTORIAL_MAKE_SWAP_3");
    EXPECT_EQ(tutorial->GetStep(), 5);
}

TEST_F(TutorialTest, SubjectLessonsFollowPriorityAndEndWhenTheSubjectGoes) {
    std::vector<CellPlan> plan = Rectangle(6, 12);
    // Cell 3 is closed and cell 20 gets a second layer. The double-mana lesson comes first even
    // though cell 3 comes earlier on the board.
    plan[3].closed = true;
    plan[20].type = 2;
    Start(plan);
    // This is cleared in memory only, so the swap lesson is skipped while the saved profile is
    // left as it was.
    profile->lessonPending[0] = false;  // the swap lesson was given
    Step();
    EXPECT_EQ(tutorial->GetLesson(), Tutorial::DoubleMana);
    Run(7.0f);
    EXPECT_EQ(character.GetLineKey(), "CHARACTER_TUTORIAL_DOUBLE_MANNA_0");
    Cell* subject = harness->board->GetCells()[20].get();
    EXPECT_EQ(tutorial->GetPointerCell(), subject);
    Run(0.5f);
    EXPECT_NEAR(tutorial->GetPointerAlpha(), 0.5f, 0.02f);
    // The cell loses its second layer: the pointer fades and the lesson ends at once.
    subject->SetType(Single);
    Step();
    EXPECT_EQ(tutorial->GetStep(), 2);
    Run(0.9f);
    // The pointer is still fading 0.9 s later and is gone within the next 0.3 s, when the lesson
    // ends.
    EXPECT_TRUE(tutorial->IsPointerVisible());
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetLesson() != Tutorial::DoubleMana; }, 0.3f));
    EXPECT_FALSE(tutorial->IsPointerVisible());
    // The double-mana lesson, number 2, is saved as given even though it was cut short.
    EXPECT_FALSE(Pending(2));
    Step();
    EXPECT_EQ(tutorial->GetLesson(), Tutorial::ClosedCell);
    // A subject gone before the first line: nothing is said and the lesson still ends.
    harness->board->GetCells()[3]->SetClosed(false);
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetLesson() != Tutorial::ClosedCell; }, 9.0f));
    EXPECT_NE(character.GetLineKey(), "CHARACTER_TUTORIAL_CLOSED_CELL_0");
    EXPECT_FALSE(Pending(3));
}

TEST_F(TutorialTest, BonusLessonsSpeakUpAfterThreeSecondsAtTheBonus) {
    // Start rebuilds the board, profile and tutorial on each pass, so each bonus kind begins from
    // a clean level.
    for (BonusKind kind : {ItemDestruction, CombinationDestruction, ColorDestruction}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Start(Rectangle(6, 12));
        profile->lessonPending[0] = false;
        Cell* subject = harness->board->GetCells()[17].get();
        harness->board->GetItem(subject)->SetBonus(harness->bonuses.Create(kind));
        Step();
        // The bonus lessons are numbered consecutively from Bonus0 in the order of the kinds.
        EXPECT_EQ(tutorial->GetLesson(), Tutorial::Bonus0 + static_cast<int>(kind));
        // Until 3 s the pointer stays hidden; 0.15 s later both the first line and the pointer are
        // on the bonus cell.
        Run(2.9f);
        EXPECT_FALSE(tutorial->IsPointerVisible());
        Run(0.15f);
        EXPECT_EQ(character.GetLineKey(),
                  "CHARACTER_TUTORIAL_BONUS" + std::to_string(static_cast<int>(kind)) + "_0");
        EXPECT_EQ(tutorial->GetPointerCell(), subject);
    }
}

TEST_F(TutorialTest, CameraLessonOnlyAfterTheFirstLevelOfAStage) {
    struct Case {
        unsigned level;
        int lesson;
    };
    // On level 0 there is no camera lesson and praise is allowed. On level 1 the lesson runs and
    // holds praise back. The later checks use the camera control from the level 1 pass.
    for (const Case& c : {Case{0, Tutorial::None}, Case{1, Tutorial::Camera}}) {
        SCOPED_TRACE(c.level);
        Start(Rectangle(6, 12), c.level, true);
        profile->lessonPending[0] = false;
        Step();
        EXPECT_EQ(tutorial->GetLesson(), c.lesson);
        EXPECT_EQ(character.IsPraiseAllowed(), c.lesson == Tutorial::None);
    }
    // The turn: still for two seconds, then one radian per second, a full circle.
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));
    EXPECT_EQ(character.GetLineKey(), "CHARACTER_TUTORIAL_CAMERA_0");
    EXPECT_EQ(tutorial->GetStep(), 1);
    Run(2.0f);
    // For the first two seconds of step 1 the turn stays near 0. After another 1.5 s it is about
    // 1.5 rad.
    EXPECT_NEAR(cameraControl->GetTutorialTurn(), 0.0f, 0.02f);
    Run(1.5f);
    EXPECT_NEAR(cameraControl->GetTutorialTurn(), 1.5f, 0.03f);
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 2; }, 6.0f));
    // By step 2 the turn is back at exactly 0.
    EXPECT_FLOAT_EQ(cameraControl->GetTutorialTurn(), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 4; }));
    Run(3.0f);
    // Three seconds after step 4 begins, the turn reads -1 rad, the other direction.
    EXPECT_NEAR(cameraControl->GetTutorialTurn(), -1.0f, 0.03f);
    // The view switches to the other mode for four seconds.
    const int mode = cameraControl->GetMode();
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 9; }));
    // Steps 9 to 10 show the other view mode, and the original mode returns at step 10.
    EXPECT_NE(cameraControl->GetMode(), mode);
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 10; }));
    EXPECT_EQ(cameraControl->GetMode(), mode);
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetLesson() == Tutorial::None; }));
    // The camera lesson is number 8 and is saved as given when it ends.
    EXPECT_FALSE(Pending(8));
}

TEST_F(TutorialTest, NoLessonOnceTheLevelIsOver) {
    // No energy at all: the level is over before it starts; every lesson stays pending.
    Start(Rectangle(6, 12), 0, false, 0.0f);
    ASSERT_EQ(harness->board->GetEnergyLeft(), 0);
    Run(8.0f);
    EXPECT_EQ(tutorial->GetLesson(), Tutorial::None);
    EXPECT_TRUE(Pending(1));
}

TEST(TutorialInLevel, TheGuideHearsTheLevelAndNeverPraisesDuringALesson) {
    // A fixed seed makes the bot's game repeat from run to run.
    VarnelEngine::SetRandomSeed(5);
    TempFolder folder;
    Profile profile(nullptr, folder.path);
    profile.Create(u"Ann");
    Character character(nullptr, nullptr, nullptr);
    RecordingEvents window;  // the level screen after the guide
    // The guide sees the board events first and passes each one on to the recording window.
    CharacterBoardEvents events(&character, &window);
    LevelRecord level;
    level.colorCount = 4;
    level.energyFactor = 1.5f;
    GameLogic logic(MakeLayout(Rectangle(6, 12)), level, false, nullptr, &events, nullptr);
    logic.SetTutorial(std::make_unique<Tutorial>(&character, nullptr, logic.GetBoard(),
                                                 logic.GetLevel(), &profile, nullptr));
    character.SetState(Character::StateLevelBegin);
    BoardTopViewCamera camera(logic.GetBoard());
    logic.SetCamera(&camera);
    AutoPlayer bot(AutoPlayer::Greedy);
    const float dt = 1.0f / 60.0f;
    bool lessonSeen = false;
    // The loop runs for at most 600 s at 60 frames per second. The praise count is read before
    // each frame, so any praise given in a frame while a lesson is active fails with that frame's
    // index.
    for (int frame = 0; frame < 60 * 600 && logic.GetState() == GameLogic::Playing; ++frame) {
        const int praises = character.GetPraiseCount();
        logic.Update(dt, bot.NextInput(logic, dt));
        character.Update(dt);
        if (logic.GetTutorial()->GetLesson() != Tutorial::None) {
            lessonSeen = true;
            EXPECT_EQ(character.GetPraiseCount(), praises) << "frame " << frame;
        }
    }
    // Locals are destroyed in reverse order, so the camera goes before the logic. Detaching it
    // first leaves the logic no pointer to a destroyed camera.
    logic.SetCamera(nullptr);
    EXPECT_TRUE(lessonSeen);
    ASSERT_EQ(logic.GetState(), GameLogic::Complete);
    EXPECT_EQ(character.GetState(), Character::StateLevelEnd);
    EXPECT_EQ(character.GetLineKey(), "CHARACTER_LEVEL_END");
    EXPECT_FALSE(window.praises.empty());  // every event goes on to the level screen
    // Some praise and completed layers must have reached the window behind the guide.
    EXPECT_GT(window.completedLayers, 0);
}
