/*
 * Runs the level window GUIGameLogicWindow on a headless engine with a small seeded GameLogic
 * level. The fixture registers the config values the window reads, sets an 800 by 600 GUI screen,
 * and its Frame runs one frame in the game's order: window events, engine, level window, level,
 * end of frame. AutoPlayDriver moves and clicks the real mouse so that input takes the normal
 * path. The tests cover picking cells in both camera views, keys and clicks while active or
 * inactive, a bot winning a level, mana effects, and statistics lines. LevelFrameTest reruns with
 * the generated menu models and skips when those are absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "BoardTestSupport.h"
#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "framework/WindowResult.h"
#include "game/AutoPlayDriver.h"
#include "game/CameraControl.h"
#include "game/GUIControl.h"
#include "game/GameData.h"
#include "game/GameLogic.h"
#include "game/screens/GUIGameLogicWindow.h"
#include "tests/engine/kernel/HeadlessEngine.h"

using namespace DewdropTest;
using GameFramework::WindowResult;
namespace fs = std::filesystem;

namespace {

// Used both as the engine's fixed step and as the bot's frame time.
constexpr float kFrame = 1.0f / 60.0f;

// A headless engine (dummy video driver, null renderer) with one small level on screen.
class LevelWindowTest : public ::testing::Test, public EngineTesting::HeadlessEngine {
protected:
    void SetUp() override {
        StartEngine(kFrame);
        PrepareEngine();
        window = std::make_unique<GUIGameLogicWindow>(engine.get(), nullptr);
        window->SetCameraValues({320.0f, 0.0f, 300.0f, 0.0f, 270.0f});
    }
    // The settings the level window reads, and the game's virtual screen.
    void PrepareEngine() {
        // Each setting is bound to a fixture field; the statistics test later switches
        // d_show_statistics on through the config.
        engine->config->Register("d_show_statistics", VarnelEngine::ConfigType::Bool, "0", false,
                                 &statistics, false);
        engine->config->Register("g_camera_type", VarnelEngine::ConfigType::Integer, "1", false,
                                 &cameraType, false);
        engine->config->Register("g_camera_value", VarnelEngine::ConfigType::Float, "1", false,
                                 &cameraValue, false);
        engine->guiManager->GetCamera()->width = 800.0f;
        engine->guiManager->GetCamera()->height = 600.0f;
    }
    void TearDown() override {
        // The window goes before the level it shows, and both go before the engine they were built
        // on.
        window.reset();
        logic.reset();
        engine.reset();
    }
    void StartLevel(unsigned w, unsigned h, int colours, bool relax = false) {
        level.colorCount = colours;
        level.energyFactor = 3.0f;
        // A fixed seed makes the level the same on every run, so the bot test's frame limit and
        // the cell indices hold each time.
        VarnelEngine::SetRandomSeed(7);
        logic = std::make_unique<GameLogic>(MakeLayout(Rectangle(w, h)), level, relax, nullptr,
                                            window.get(), engine->messageManager, CellBox{}, 5.0f,
                                            engine->timerManager, engine->controls);
        window->Show(logic.get());
    }
    // One frame as the game runs it: pending window events, the engine, the level window,
    // the level, the end of the frame.
    void Frame() {
        while (engine->window->ProcessOneEvent()) {
        }
        engine->Update();
        window->Update();
        logic->Update();
        engine->EndFrame();
    }
    void SettleView() {
        // Up to 600 frames (10 s at 60 per second) are allowed for the camera to settle, then 120
        // more frames follow.
        for (int i = 0; i < 600 && !window->IsViewSettled(); ++i) {
            Frame();
        }
        for (int i = 0; i < 120; ++i) {
            Frame();  // the butterflies land
        }
        ASSERT_TRUE(window->IsViewSettled());
    }

    bool statistics = false;
    int cameraType = 1;
    float cameraValue = 1.0f;
    std::unique_ptr<GUIGameLogicWindow> window;
    LevelRecord level;
    std::unique_ptr<GameLogic> logic;
};

}  // namespace

TEST_F(LevelWindowTest, TheMouseOverACellPicksItInBothViews) {
    StartLevel(4, 8, 5);
    AutoPlayDriver hand(engine->window, engine->controls, engine->guiManager);
    for (int mode : {CameraControl::Slanted, CameraControl::TopView}) {
        window->GetCameraControl()->SetMode(mode);
        SettleView();
        // Three cells of the 4 by 8 board's 32, picked in both camera modes.
        for (unsigned index : {0u, 6u, 13u}) {
            const Cell& cell = *logic->GetBoard().GetCells()[index];
            float x = 0, y = 0;
            // The cell's screen point is where the mouse is sent; the cursor must land within the
            // driver's tolerance of it.
            ASSERT_TRUE(logic->GetCellScreenPoint(cell, x, y));
            ASSERT_TRUE(hand.MoveCursorTo(x, y));
            Frame();
            const VarnelEngine::GUIPoint at = engine->guiManager->GetDefaultCursor()->position;
            EXPECT_NEAR(at.x, x, AutoPlayDriver::kTolerance) << mode << " " << index;
            EXPECT_NEAR(at.y, y, AutoPlayDriver::kTolerance) << mode << " " << index;
            // The click is read in the following frame, and that frame must have selected this
            // cell.
            hand.Click();
            Frame();
            EXPECT_EQ(logic->GetBoard().GetSelectedCell(), &cell) << mode << " " << index;
        }
    }
}

TEST_F(LevelWindowTest, KeysAndClicksReachTheLevelOnlyWhileActive) {
    StartLevel(4, 8, 5);
    SettleView();
    struct Case {
        const char* key;
        WindowResult expected;
    };
    const Case cases[] = {{"SPACE", WindowResult::Pause},
                          {"P", WindowResult::Pause},
                          {"ESCAPE", WindowResult::ToGameMenu},
                          {"A", WindowResult::None}};
    // The active pass runs first, so the loop leaves the window inactive for the click check after
    // it.
    for (bool active : {true, false}) {
        window->SetActive(active);
        for (const Case& c : cases) {
            // The result is cleared so that each key is judged alone.
            window->ClearResult();
            engine->controls->SetKeyState(c.key, true);
            // Only the window is updated here, without the engine or the level, so the key state
            // set above is what it reads.
            window->Update();
            EXPECT_EQ(window->GetResult(), active ? c.expected : WindowResult::None)
                << c.key << " active " << active;
            // The key is released and the frame ended so it is not still held for the next case.
            engine->controls->SetKeyState(c.key, false);
            engine->controls->EndFrame();
        }
    }

    // Inactive, a click on a butterfly selects nothing.
    window->ClearResult();
    AutoPlayDriver hand(engine->window, engine->controls, engine->guiManager);
    const Cell& cell = *logic->GetBoard().GetCells()[5];
    float x = 0, y = 0;
    ASSERT_TRUE(logic->GetCellScreenPoint(cell, x, y));
    hand.MoveCursorTo(x, y);
    Frame();
    hand.Click();
    Frame();
    EXPECT_EQ(logic->GetBoard().GetSelectedCell(), nullptr);
}

TEST_F(LevelWindowTest, TheBotWinsASmallLevelThroughTheRealInputPath) {
    StartLevel(4, 6, 4);
    AutoPlayDriver bot(engine->window, engine->controls, engine->guiManager);
    std::size_t mostTexts = 0;
    int mostManaEffects = 0;
    // 60 × 120 = 7200 frames, two minutes of play at 60 frames a second.
    const int limit = 60 * 120;
    int frame = 0;
    for (; frame < limit && logic->GetState() == GameLogic::Playing; ++frame) {
        // The bot queues its mouse moves and clicks before each frame runs.
        bot.BeforeFrame(window.get(), kFrame);
        Frame();
        // The largest number of floating texts and mana effects seen in any frame are kept.
        mostTexts = std::max(mostTexts, window->GetTexts().GetTexts().size());
        mostManaEffects = std::max(mostManaEffects, window->GetActiveManaEffects());
    }
    EXPECT_EQ(logic->GetState(), GameLogic::Complete) << "after " << frame << " frames";
    EXPECT_GT(bot.GetClicks(), 0);
    EXPECT_GT(logic->GetBoard().GetStats().exchanges, 0);
    // Scores floated up and mana flew to the bar on the way.
    EXPECT_GT(mostTexts, 0u);
    EXPECT_GT(mostManaEffects, 0);
    // Won, the mana bar shows full.
    window->Update();
    EXPECT_FLOAT_EQ(window->GetManaBar().GetValue(), 1.0f);
}

TEST_F(LevelWindowTest, FiveCleanedLayersSendFiveManaEffectsForOneFlight) {
    StartLevel(4, 8, 5);
    SettleView();
    ASSERT_EQ(window->GetActiveManaEffects(), 0);
    // Five cells each lose one layer before a single window update.
    for (unsigned index : {1u, 2u, 3u, 8u, 9u}) {
        logic->GetBoard().GetCells()[index]->CleanLayer();
    }
    window->Update();
    EXPECT_EQ(window->GetActiveManaEffects(), 5);
    // Nothing new in the next frames; after their flight the effects are free again.
    for (int i = 0; i < 80; ++i) {
        window->Update();
    }
    EXPECT_EQ(window->GetActiveManaEffects(), 0);
}

TEST_F(LevelWindowTest, StatisticsLinesOnlyWhileEnabled) {
    StartLevel(4, 8, 5);
    // The "FPS" entry is given a known text so that the first line's caption can be checked.
    engine->guiManager->GetTextManager()->SetEntry("FPS", u"Frames");
    Frame();
    EXPECT_TRUE(window->GetStatisticsLines().empty());
    engine->config->SetValue("d_show_statistics", "1");
    Frame();
    ASSERT_EQ(window->GetStatisticsLines().size(), 3u);
    // "Frames: " is 8 characters, the caption followed by a colon and a space.
    EXPECT_EQ(window->GetStatisticsLines()[0].substr(0, 8), u"Frames: ");
}

namespace {

// The same with the game's generated content, when the build made it: the frame is built
// from the real menu models.
class LevelFrameTest : public LevelWindowTest {
protected:
    void SetUp() override {
        // The generated content is looked for in a game folder beside the tests' executable
        // folder.
        content = fs::path(VarnelEngine::GetExecutableFolder()) / ".." / "game";
        if (!fs::exists(content / "Data" / "ui.pak")) {
            GTEST_SKIP() << "no generated content next to the tests";
        }
        // The base SetUp runs first, and its window is dropped before the engine is restarted
        // because that window was built on the first engine.
        LevelWindowTest::SetUp();
        window.reset();
        VarnelEngine::EngineParameters p = Parameters();
        p.installPath = content.string();
        p.fixedFrameTime = kFrame;
        // The engine restarts from the content folder, and PrepareEngine runs again because the
        // new engine has a fresh config.
        StartEngine(p);
        PrepareEngine();
        data = std::make_unique<GameData>(engine.get());
        data->Start();
        ASSERT_TRUE(data->IsLoaded());
        // This window is built with the loaded game data, so its frame uses the real menu models.
        window = std::make_unique<GUIGameLogicWindow>(engine.get(), data.get());
        window->SetCameraValues({320.0f, 0.0f, 300.0f, 0.0f, 270.0f});
    }
    void TearDown() override {
        // When SetUp skipped before starting any engine, there is nothing to tear down.
        if (!engine) {
            return;
        }
        window.reset();
        logic.reset();
        // The game data goes before the engine it was loaded into.
        data.reset();
        LevelWindowTest::TearDown();
    }
    // A click in the middle of a frame control, through the mouse.
    void ClickOn(const char* name) {
        VarnelEngine::GUIWindow* control = window->GetControl(name);
        ASSERT_NE(control, nullptr) << name;
        const VarnelEngine::GUIRect r = control->GetClickArea();
        AutoPlayDriver hand(engine->window, engine->controls, engine->guiManager);
        hand.MoveCursorTo(r.x + r.width / 2, r.y + r.height / 2);
        Frame();
        hand.Click();
        // Pressed in one frame, the button counts the click when the release is seen.
        Frame();
        Frame();
    }

    fs::path content;
    std::unique_ptr<GameData> data;
};

}  // namespace

TEST_F(LevelFrameTest, ButtonsReportTheirResultsAndTheModeButtonTurnsTheView) {
    StartLevel(4, 8, 5);
    SettleView();
    ASSERT_EQ(window->GetCameraControl()->GetMode(), CameraControl::Slanted);
    // The caption names the view the button switches to, so it flips once the view turns.
    EXPECT_EQ(window->GetModeCaption(), "GAME_LOGIC_2D");
    ClickOn("mode");
    EXPECT_EQ(window->GetCameraControl()->GetMode(), CameraControl::TopView);
    EXPECT_EQ(window->GetModeCaption(), "GAME_LOGIC_3D");
    EXPECT_EQ(window->GetResult(), WindowResult::None);

    struct Case {
        const char* control;
        WindowResult expected;
    };
    for (const Case& c :
         {Case{"menu", WindowResult::ToGameMenu}, Case{"close", WindowResult::ToExit}}) {
        // The inactive pass runs first; there, the click must give no result.
        for (bool active : {false, true}) {
            window->SetActive(active);
            window->ClearResult();
            ClickOn(c.control);
            EXPECT_EQ(window->GetResult(), active ? c.expected : WindowResult::None)
                << c.control << " active " << active;
        }
    }
}

TEST_F(LevelFrameTest, FrameButtonsLieSideBySideAndTakeClicksAcrossTheirWidth) {
    StartLevel(4, 8, 5);
    SettleView();
    // Where a control's model is drawn, in GUI units.
    auto drawn = [](const VarnelEngine::GUIWindow* w) {
        // The model's box in model space is moved by the control's absolute position to give
        // screen units.
        VarnelEngine::GUIRect r = GUIControl::BoxRect(*w->GetModel());
        const VarnelEngine::GUIPoint at = w->GetAbsolutePosition();
        r.x += at.x;
        r.y += at.y;
        return r;
    };
    // The full screen toggle shares the window toggle's place; one of them shows at a time.
    const std::vector<std::string> names{"menu", "mode", "minimize", "window", "close"};
    std::vector<VarnelEngine::GUIRect> rects;
    for (const std::string& name : names) {
        const VarnelEngine::GUIWindow* w = window->GetControl(name);
        ASSERT_TRUE(w && w->GetModel()) << name;
        rects.push_back(drawn(w));
        const VarnelEngine::GUIRect click = w->GetClickArea();
        // Each click area covers at least 90% of the drawn width and stays inside the drawn span,
        // with 0.01 units of slack.
        EXPECT_GE(click.width, 0.9f * rects.back().width) << name;
        EXPECT_GE(click.x, rects.back().x - 0.01f) << name;
        EXPECT_LE(click.x + click.width, rects.back().x + rects.back().width + 0.01f) << name;
    }
    // Every pair of drawn rectangles must be apart on x or on y.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const VarnelEngine::GUIRect &a = rects[i], &b = rects[j];
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << names[i] << " [" << a.x << ", " << a.x + a.width << "] and "
                               << names[j] << " [" << b.x << ", " << b.x + b.width << "]";
        }
    }
}

TEST_F(LevelFrameTest, TheFrameFadesOutUnderTheMenuBackground) {
    StartLevel(4, 8, 5);
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    struct Case {
        float cover;
        float alpha;
    };
    // The alpha is 1 − cover, so a cover of 0.5 gives 0.5; the last case returns to 0 to show the
    // frame comes back.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.5f, 0.5f}, Case{1.0f, 0.0f}, Case{0.0f, 1.0f}}) {
        window->SetCover(c.cover);
        Frame();
        window->Update();  // the texts of a frame are gone after its end
        // GetFade stays at 1 in every case, so the fading shown here comes from the cover alone.
        EXPECT_FLOAT_EQ(window->GetFade(), 1.0f);
        // Bars, captions and values: drawn at the frame's alpha, or not at all.
        int visible = 0;
        float textAlpha = 0.0f;
        // The brightest text alpha across all frame windows is compared, along with whether any
        // frame window is visible.
        for (VarnelEngine::GUIWindow* w : window->GetFrameWindows()) {
            visible += w->IsEffectivelyVisible();
            for (unsigned i = 0; i < w->GetTextCount(); ++i) {
                textAlpha = std::max(textAlpha, w->GetTexts()[i]->colour.a);
            }
        }
        EXPECT_EQ(visible > 0, c.alpha > 0.0f) << "cover " << c.cover;
        EXPECT_NEAR(textAlpha, c.alpha, 1e-4) << "cover " << c.cover;
        // Once the frame is fully covered, the menu button queues no caption.
        EXPECT_EQ(window->GetControl("menu")->GetTextCount() > 0, c.alpha > 0.0f)
            << "cover " << c.cover;
    }
}

TEST_F(LevelFrameTest, RelaxModeLeavesTheEnergyBarOut) {
    for (bool relax : {false, true}) {
        StartLevel(4, 8, 5, relax);
        for (int i = 0; i < 30; ++i) {
            Frame();
        }
        window->Update();
        EXPECT_EQ(window->IsEnergyBarShown(), !relax);
        // The energy caption, with its value, is queued only with the bar.
        const Board& board = logic->GetBoard();
        // The expected caption is built from the same text entry and board values the window uses.
        const std::u16string caption = GUIGameLogicWindow::BarCaption(
            engine->guiManager->GetTextManager()->GetText("GAME_LOGIC_ENERGY"),
            board.GetEnergyLeft(), board.GetEnergyMax());
        bool energyCaption = false;
        for (VarnelEngine::GUIWindow* w : window->GetFrameWindows()) {
            for (unsigned i = 0; i < w->GetTextCount(); ++i) {
                energyCaption |= w->GetTexts()[i]->text == caption && w->IsEffectivelyVisible();
            }
        }
        EXPECT_EQ(energyCaption, !relax) << "relax " << relax;
        // The window is hidden and the level dropped before the next StartLevel replaces them.
        window->Hide();
        logic.reset();
    }
}
