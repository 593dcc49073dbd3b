/*
 * Plays whole levels through GameLogic with an AutoPlayer supplying the input and checks the
 * outcome, energy use and idle-time rules, along with a few static helpers. Play attaches a
 * top-view camera for the run and steps the logic at 60 frames a second. It stops when the state
 * leaves Playing or the frame cap is hit, recording what happened along the way. Each game test
 * sets a fixed random seed before building its board.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "game/AutoPlayer.h"
#include "game/BoardTopViewCamera.h"
#include "game/GameLogic.h"

using namespace DewdropTest;

namespace {

// Sets only name, colour count and energy factor; every other field keeps its default.
LevelRecord Level(int colors, float energyFactor) {
    LevelRecord level;
    level.name = "test";
    level.colorCount = colors;
    level.energyFactor = energyFactor;
    return level;
}

// Summary of one Play run; state holds the final GameLogic state as an int.
struct Played {
    int state = 0;
    int frames = 0;
    // Set when the state left Playing while the item manager still had active items.
    bool stateBeforeButterfliesLeft = false;
    int energyLeft = 0;
    // Largest value of mana collected minus mana needed over all frames; it starts at 0, so it
    // stays 0 unless collection ever passes the need.
    int manaOverNeed = 0;
};

// maxFrames defaults to 60 × 600 = 36000 frames, ten minutes at 60 frames a second.
Played Play(GameLogic& logic, AutoPlayer::Strategy strategy, int maxFrames = 60 * 600) {
    BoardTopViewCamera camera(logic.GetBoard());
    // The camera is a local, so it is detached again before Play returns and the logic keeps no
    // pointer to it.
    logic.SetCamera(&camera);
    AutoPlayer bot(strategy);
    Played result;
    const float dt = 1.0f / 60.0f;
    // Runs until the game leaves Playing or the frame cap is reached.
    for (; result.frames < maxFrames && logic.GetState() == GameLogic::Playing; ++result.frames) {
        PlayerInput input = bot.NextInput(logic, dt);
        logic.Update(dt, input);
        const Board& b = logic.GetBoard();
        result.manaOverNeed =
            std::max(result.manaOverNeed, b.GetManaCollected() - b.GetManaNeeded());
        // Checked after the update, so a state change in the same frame as still-active items is
        // caught.
        if (logic.GetState() != GameLogic::Playing && logic.GetItemManager().AnyActive()) {
            result.stateBeforeButterfliesLeft = true;
        }
    }
    result.state = logic.GetState();
    result.energyLeft = logic.GetBoard().GetEnergyLeft();
    logic.SetCamera(nullptr);
    return result;
}

}  // namespace

TEST(GameLogic, BotWinsThroughThePlayersInputPath) {
    VarnelEngine::SetRandomSeed(5);
    GameLogic logic(MakeLayout(Rectangle(6, 12)), Level(4, 1.5f), false, nullptr, nullptr, nullptr);
    Played played = Play(logic, AutoPlayer::Greedy);
    EXPECT_EQ(played.state, GameLogic::Complete);
    EXPECT_TRUE(logic.IsStateChanged());
    EXPECT_FALSE(played.stateBeforeButterfliesLeft);
    EXPECT_EQ(played.manaOverNeed, 0);
    EXPECT_GT(logic.GetBoard().GetStats().exchanges, 3);
    EXPECT_GT(played.frames, 300);
    // Each exchange costs one unit of energy: the energy spent equals the exchange count.
    EXPECT_EQ(logic.GetBoard().GetEnergyMax() - played.energyLeft,
              logic.GetBoard().GetStats().exchanges);
    EXPECT_TRUE(logic.IsClosingMoveStarted());
    EXPECT_FLOAT_EQ(logic.GetManaFraction(), 1.0f);
}

TEST(GameLogic, RelaxModeNeverSpendsEnergy) {
    VarnelEngine::SetRandomSeed(9);
    // The third constructor argument is true here, where the other games pass false; energy must
    // stay where it began.
    GameLogic logic(MakeLayout(Rectangle(6, 12)), Level(5, 1.0f), true, nullptr, nullptr, nullptr);
    int energy = logic.GetBoard().GetEnergyLeft();
    Played played = Play(logic, AutoPlayer::RandomMove);
    EXPECT_EQ(played.state, GameLogic::Complete);
    EXPECT_EQ(played.energyLeft, energy);
}

TEST(GameLogic, RunningOutOfEnergyFailsAfterTheButterfliesLeave) {
    VarnelEngine::SetRandomSeed(2);
    // An energy factor of 0.1 leaves random moves too little energy to finish the level.
    GameLogic logic(MakeLayout(Rectangle(6, 12, 2)), Level(5, 0.1f), false, nullptr, nullptr,
                    nullptr);
    Played played = Play(logic, AutoPlayer::RandomMove);
    EXPECT_EQ(played.state, GameLogic::Failed);
    EXPECT_FALSE(played.stateBeforeButterfliesLeft);
    EXPECT_EQ(played.energyLeft, 0);
}

TEST(GameLogic, ZeroNeedsDoNotDivideByZero) {
    VarnelEngine::SetRandomSeed(4);
    // A third Rectangle argument of 0 leaves the board needing no mana, and the fractions come
    // back as 1 and 0 instead of dividing by zero.
    GameLogic logic(MakeLayout(Rectangle(4, 8, 0)), Level(5, 1.0f), false, nullptr, nullptr,
                    nullptr);
    EXPECT_EQ(logic.GetBoard().GetManaNeeded(), 0);
    EXPECT_FLOAT_EQ(logic.GetManaFraction(), 1.0f);
    EXPECT_FLOAT_EQ(logic.GetEnergyFraction(), 0.0f);
}

TEST(GameLogic, IdleTimeShowsATipAndPauseStopsTheClock) {
    VarnelEngine::SetRandomSeed(6);
    GameLogic logic(MakeLayout(Rectangle(6, 12)), Level(5, 1.0f), false, nullptr, nullptr, nullptr);
    ASSERT_FALSE(logic.GetBoard().GetTips().empty());
    const float dt = 0.1f;
    int firstHop = -1;
    // The frame in which any item first starts a Hop motion is the frame the tip appears.
    for (int i = 0; i < 200 && firstHop < 0; ++i) {
        logic.Update(dt, {});
        for (Item* item : logic.GetBoard().GetItems()) {
            if (item && item->GetMotion() == Item::Hop)
                firstHop = i;
        }
    }
    // Summed in floats, 0.1 s frames pass 14 s in the 140th frame.
    EXPECT_EQ(firstHop, 139);
    // Idle time was reset when the tip appeared, so less than two frames' worth has built up
    // since.
    EXPECT_LT(logic.GetIdleTime(), 0.2f);
    logic.SetState(GameLogic::Paused);
    float idle = logic.GetIdleTime();
    // While paused, Update leaves idle time unchanged.
    logic.Update(dt, {});
    EXPECT_FLOAT_EQ(logic.GetIdleTime(), idle);
}

TEST(GameLogic, EnergyBonusGrowsToItsShare) {
    // The bonus is zero at the lowest value shown and is capped at 1000 × 0.5 = 500; 1.5 falls in
    // between at 350.
    EXPECT_EQ(GameLogic::EnergyBonusAt(1000, 0.4f, 0.5f), 0);
    EXPECT_EQ(GameLogic::EnergyBonusAt(1000, 1.5f, 0.5f), 350);
    EXPECT_EQ(GameLogic::EnergyBonusAt(1000, 9.0f, 0.5f), 500);
}

TEST(GameLogic, BoardSoundsReachTheSoundBankIds) {
    EXPECT_EQ(GameLogic::SoundId("bad_swap"), 15);
    EXPECT_EQ(GameLogic::SoundId("combination_4"), 23);
    EXPECT_EQ(GameLogic::SoundId("swap"), 29);
    // A name with no sound gives -1.
    EXPECT_EQ(GameLogic::SoundId("upgrade"), -1);
    // Companions hear what the board says.
    RecordingEvents companions;
    VarnelEngine::SetRandomSeed(8);
    // The companions object is the fifth constructor argument and already hears level_begin during
    // construction.
    GameLogic logic(MakeLayout(Rectangle(4, 8)), Level(5, 1.0f), false, nullptr, &companions,
                    nullptr);
    EXPECT_TRUE(companions.Heard("level_begin"));
}
