#include <gtest/gtest.h>

#include <vector>

#include "engine/config/Controls.h"
#include "game/LevelPadInput.h"

using namespace Dewdrop;
using VarnelEngine::Controls;
using VarnelEngine::NavStep;
using VarnelEngine::PadAxis;
using VarnelEngine::PadButton;

TEST(LevelPadInput, ButtonsMapToTheLevelsActions) {
    using Actions = LevelPadInput::Actions;
    struct Case {
        PadButton button;
        bool Actions::*action;
    };
    const Case cases[] = {{PadButton::A, &Actions::select},
                          {PadButton::B, &Actions::cancel},
                          {PadButton::X, &Actions::hint},
                          {PadButton::Y, &Actions::switchView},
                          {PadButton::Start, &Actions::menu}};
    bool Actions::*all[] = {&Actions::select, &Actions::cancel, &Actions::hint,
                            &Actions::switchView, &Actions::menu};
    for (const Case& c : cases) {
        Controls controls(nullptr, nullptr, nullptr, nullptr);
        controls.SetPadButton(int(c.button), true);
        const Actions a = LevelPadInput::Read(controls);
        for (bool Actions::*action : all) {
            EXPECT_EQ(a.*action, action == c.action) << Controls::PadButtonName(int(c.button));
        }
        EXPECT_EQ(a.turn, 0.0f);
    }
    Controls controls(nullptr, nullptr, nullptr, nullptr);
    controls.SetKeyState("ENTER", true);
    controls.SetPadButton(int(PadButton::RightShoulder), true);
    Actions a = LevelPadInput::Read(controls);
    EXPECT_TRUE(a.select);
    EXPECT_EQ(a.turn, 1.0f);
    controls.SetPadButton(int(PadButton::LeftShoulder), true);
    EXPECT_EQ(LevelPadInput::Read(controls).turn, 0.0f);  // both: no turn
    controls.EndFrame();  // a button let go counts as down for the frame it went down in
    controls.SetPadButton(int(PadButton::RightShoulder), false);
    EXPECT_EQ(LevelPadInput::Read(controls).turn, -1.0f);
    // Nothing reaches the level while input is blocked.
    controls.inputBlocked = true;
    a = LevelPadInput::Read(controls);
    EXPECT_FALSE(a.select);
    EXPECT_EQ(a.turn, 0.0f);
}

TEST(LevelPadInput, TheStickSteersAtItsOwnAngle) {
    Controls controls(nullptr, nullptr, nullptr, nullptr);
    controls.SetPadAxis(int(PadAxis::LeftX), 0.6f);
    controls.SetPadAxis(int(PadAxis::LeftY), -0.8f);  // up and right (SDL's y points down)
    controls.Update();
    const LevelPadInput::Actions a = LevelPadInput::Read(controls);
    EXPECT_EQ(a.step, NavStep::Up);
    EXPECT_NEAR(a.direction.x, 0.6f, 1e-5f);
    EXPECT_NEAR(a.direction.y, 0.8f, 1e-5f);
}

TEST(LevelPadInput, NextCellIsTheNearestAheadOnScreen) {
    // A cell and its six hex neighbours (GUI y up), plus one far to the right.
    const std::vector<LevelPadInput::Point> points = {{0, 0},   {40, 0},    {20, 35},  {-20, 35},
                                                      {-40, 0}, {-20, -35}, {20, -35}, {200, 0}};
    const LevelPadInput::Point from{0, 0};
    auto next = [&](NavStep step) {
        return LevelPadInput::NextCell(points, from, LevelPadInput::DirectionOf(step));
    };
    EXPECT_EQ(next(NavStep::Right), 1);
    EXPECT_EQ(next(NavStep::Left), 4);
    const int up = next(NavStep::Up);
    EXPECT_TRUE(up == 2 || up == 3) << up;
    const int down = next(NavStep::Down);
    EXPECT_TRUE(down == 5 || down == 6) << down;
    // The stick reaches the diagonal neighbours exactly.
    EXPECT_EQ(LevelPadInput::NextCell(points, from, {20, 35}), 2);
    EXPECT_EQ(LevelPadInput::NextCell(points, from, {-20, -35}), 5);
    // At the edge of the board there is nothing ahead; no direction, no step.
    EXPECT_EQ(LevelPadInput::NextCell(points, {200, 0}, {1, 0}), -1);
    EXPECT_EQ(LevelPadInput::NextCell(points, from, {0, 0}), -1);
    EXPECT_EQ(LevelPadInput::NearestCell(points, {190, 10}), 7);
    EXPECT_EQ(LevelPadInput::NearestCell({}, from), -1);
}
