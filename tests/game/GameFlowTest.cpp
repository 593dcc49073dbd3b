/*
 * Drives the game's screen flow through a test subclass of the game in which every screen is a
 * scripted window that appends its name, and its Show arguments, to a shared trace. A test seeds a
 * profile on disk and starts the game. It then reports one window result per frame with Report or
 * Play and compares the trace of shown screens. A catalogue serves the level files from memory,
 * and counters on the level logic and level data show how often the logic runs and how many data
 * objects are alive. Since(2) skips the logos and loading entries that every start leaves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/files/TempFolder.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "framework/GUIContinueGameLogicWindowBase.h"
#include "framework/GUIDeleteProfileWindowBase.h"
#include "framework/GUIExitWindowBase.h"
#include "framework/GUIGameCompleteWindowBase.h"
#include "framework/GUIGameLoadingWindowBase.h"
#include "framework/GUIGameLogicGameExitWindowBase.h"
#include "framework/GUIGameLogicLoadingWindowBase.h"
#include "framework/GUIGameLogicMenuExitWindowBase.h"
#include "framework/GUIGameLogicMenuWindowBase.h"
#include "framework/GUIGameLogicPauseWindowBase.h"
#include "framework/GUIGameLogicWindowBase.h"
#include "framework/GUIGameOverWindowBase.h"
#include "framework/GUIHelpWindowBase.h"
#include "framework/GUIHighScoresWindowBase.h"
#include "framework/GUIIntroductionWindowBase.h"
#include "framework/GUILevelCompleteWindowBase.h"
#include "framework/GUILogosWindowBase.h"
#include "framework/GUIMainMenuWindowBase.h"
#include "framework/GUINewProfileWindowBase.h"
#include "framework/GUIOptionsWindowBase.h"
#include "framework/GUIProfileNameConflictWindowBase.h"
#include "framework/GUIProfilesWindowBase.h"
#include "framework/GUIRelaxWindowBase.h"
#include "framework/GUIRenameProfileWindowBase.h"
#include "framework/GUIStageCompleteWindowBase.h"
#include "framework/GUIStartGameLogicWindowBase.h"
#include "framework/GUIUpgradeWindowBase.h"
#include "framework/GUIWelcomeWindowBase.h"
#include "framework/GameLogicBase.h"
#include "framework/GameLogicDataBase.h"
#include "framework/HighScoresTable.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundBank.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/Profile.h"
#include "game/ProfileManager.h"

using namespace GameFramework;
using R = WindowResult;

namespace {

using Trace = std::vector<std::string>;

// Records every Show in the trace and reports scripted results: those queued for Show at
// once when shown, those queued for Update one per frame while shown.
template <typename Base>
class Scripted : public Base {
public:
    Scripted(Trace& trace, std::string name) : trace(trace), name(std::move(name)) {}
    // Takes one queued result per call, and only while the window is shown; the base Update is not
    // called.
    void Update() override {
        if (this->shown && !onUpdate.empty()) {
            this->result = onUpdate.front();
            onUpdate.pop_front();
        }
    }
    // Appends the name plus any arguments, then applies the next result queued for Show, so a
    // screen can report the moment it appears.
    void Record(const std::string& args) {
        trace.push_back(name + (args.empty() ? "" : " " + args));
        if (!onShow.empty()) {
            this->result = onShow.front();
            onShow.pop_front();
        }
    }
    std::deque<WindowResult> onShow;
    std::deque<WindowResult> onUpdate;
    // A reference to the fixture's trace, which must outlive every window that records into it.
    Trace& trace;
    std::string name;
};

template <typename Base>
struct Plain : Scripted<Base> {
    using Scripted<Base>::Scripted;
    // Records after the base Show, so a queued result is set once the base Show has run.
    void Show() override {
        Base::Show();
        this->Record("");
    }
};

// The argument of a window's one-argument Show: where it was opened from.
template <typename>
struct ShowArgument;
// Takes the parameter type out of a one-argument member function pointer type;
// decltype(&Base::Show) in WithOrigin therefore needs Show to name a single, non-overloaded
// member.
template <typename C, typename A>
struct ShowArgument<void (C::*)(A)> {
    using type = A;
};

// A window shown with where it was opened from, recorded by number.
template <typename Base>
struct WithOrigin : Scripted<Base> {
    using Scripted<Base>::Scripted;
    using Origin = typename ShowArgument<decltype(&Base::Show)>::type;
    // The origin is recorded as its integer value, so the trace reads like "exit 2".
    void Show(Origin value) override {
        Base::Show(value);
        this->Record(std::to_string(static_cast<int>(value)));
    }
};

struct Loading : Scripted<GUIGameLoadingWindowBase> {
    using Scripted::Scripted;
    void Show(GameDataBase* data) override {
        GUIGameLoadingWindowBase::Show(data);
        Record("");
    }
};

struct LevelLoading : Scripted<GUIGameLogicLoadingWindowBase> {
    using Scripted::Scripted;
    void Show(GameLogicDataBase* data) override {
        GUIGameLogicLoadingWindowBase::Show(data);
        Record("");
    }
};

struct Rename : Scripted<GUIRenameProfileWindowBase> {
    using Scripted::Scripted;
    // Records mode and name; each UTF-16 unit is narrowed to a char, which reads right for the
    // ASCII names used here.
    void Show(RenameProfileOrigin mode, const std::u16string& n) override {
        GUIRenameProfileWindowBase::Show(mode, n);
        Record(std::to_string(static_cast<int>(mode)) + " '" + std::string(n.begin(), n.end()) +
               "'");
    }
};

struct Delete : Scripted<GUIDeleteProfileWindowBase> {
    using Scripted::Scripted;
    void Show(const std::u16string& n) override {
        GUIDeleteProfileWindowBase::Show(n);
        Record("'" + std::string(n.begin(), n.end()) + "'");
    }
};

struct Scores : Scripted<GUIHighScoresWindowBase> {
    using Scripted::Scripted;
    // Only the origin goes into the trace; the entry pointer is passed on to the base unrecorded.
    void Show(HighScoresOrigin mode, const HighScoreEntry* e) override {
        GUIHighScoresWindowBase::Show(mode, e);
        Record(std::to_string(static_cast<int>(mode)));
    }
};

struct Level : Scripted<GUIGameLogicWindowBase> {
    using Scripted::Scripted;
    void Show(GameLogicBase* logic) override {
        GUIGameLogicWindowBase::Show(logic);
        Record("");
    }
};

// The real stage-complete behaviour, recorded.
struct StageComplete : GUIStageCompleteWindowBase {
    explicit StageComplete(Trace& trace) : trace(trace) {}
    // Has no queue of its own, so only what the base window reports drives the flow after this
    // screen.
    void Show() override {
        GUIStageCompleteWindowBase::Show();
        trace.push_back("stagecomplete");
    }
    Trace& trace;
};

struct Upgrade : Scripted<GUIUpgradeWindowBase> {
    using Scripted::Scripted;
    // The upgrade window is entered through Open rather than Show, and records its origin.
    void Open(UpgradeOrigin origin) override {
        GUIUpgradeWindowBase::Open(origin);
        Record(std::to_string(static_cast<int>(origin)));
    }
};

// A level whose state the test sets.
struct TestLogic : GameLogicBase {
    using GameLogicBase::GameLogicBase;
    // Counts updates, so the focus test can show that an inactive frame leaves the logic
    // untouched.
    void Update() override { ++updates; }
    int updates = 0;
};

struct TestLevelData : GameLogicDataBase {
    // alive refers to a counter on the game that is raised here and lowered in the destructor, so
    // it counts the live level data objects.
    TestLevelData(const StageRecordBase* s, const LevelRecordBase* l, int& alive)
        : GameLogicDataBase(s, l), alive(alive) {
        ++alive;
    }
    ~TestLevelData() override { --alive; }
    int& alive;
};

// Two stages: two levels, then one.
std::string Catalogue(const std::string& name) {
    // Maps each path the level manager asks for to its file text; stage0 holds levels a and b, and
    // stage1 holds c.
    static const std::map<std::string, std::string> files{
        {"data\\levels\\stages_info.ini", "2"},
        {"data\\levels\\stage0.ini", "2\na\n3\nglade\n1\nb\n3\nglade\n1\n"},
        {"data\\levels\\stage1.ini", "1\nc\n3\nglade\n1\n"},
        {"data\\boards\\a.ini", "1"},
        {"data\\boards\\b.ini", "1"},
        {"data\\boards\\c.ini", "1"}};
    auto it = files.find(name);
    if (it == files.end()) {
        // Any other path throws a FileError naming the file.
        throw VarnelEngine::FileError("Failed to open \"" + name + "\" file");
    }
    return it->second;
}

class TestGame : public Dewdrop::Game {
public:
    TestGame(const LaunchOptions& options, Trace& trace)
        : Game("Flow", "Maker", options, NoInit{}), trace(trace) {
        // Init runs here, not in the base constructor, because virtual calls made while the base
        // is being built would reach the base versions rather than these Create overrides. By this
        // point trace is bound and the overrides are live.
        Init();
    }

    LevelManagerBase* CreateLevelManager() override {
        // The level manager reads its files through Catalogue.
        return new Dewdrop::LevelManager(messageManager, Catalogue);
    }
    template <typename W, typename... A>
    W* Make(const std::string& name, A&&... args) {
        auto* w = new W(std::forward<A>(args)...);
        windows[name] = w;
        return w;
    }
    GUILogosWindowBase* CreateLogosWindow() override {
        return Make<Plain<GUILogosWindowBase>>("logos", trace, "logos");
    }
    GUIGameLoadingWindowBase* CreateGameLoadingWindow() override {
        return Make<Loading>("loading", trace, "loading");
    }
    GUIGameLogicLoadingWindowBase* CreateGameLogicLoadingWindow() override {
        return Make<LevelLoading>("levelloading", trace, "levelloading");
    }
// Each macro line defines one Create override that returns a Plain or WithOrigin window named by
// its trace name; both macros are undefined right after use.
#define PLAIN(Slot, Base, name)                      \
    Base* Slot() override {                          \
        return Make<Plain<Base>>(name, trace, name); \
    }
#define WITH_ORIGIN(Slot, Base, name)                     \
    Base* Slot() override {                               \
        return Make<WithOrigin<Base>>(name, trace, name); \
    }
    PLAIN(CreateWelcomeWindow, GUIWelcomeWindowBase, "welcome")
    WITH_ORIGIN(CreateExitWindow, GUIExitWindowBase, "exit")
    PLAIN(CreateMainMenuWindow, GUIMainMenuWindowBase, "mainmenu")
    PLAIN(CreateProfilesWindow, GUIProfilesWindowBase, "profiles")
    WITH_ORIGIN(CreateNewProfileWindow, GUINewProfileWindowBase, "newprofile")
    WITH_ORIGIN(CreateProfileNameConflictWindow, GUIProfileNameConflictWindowBase, "conflict")
    WITH_ORIGIN(CreateStartGameLogicWindow, GUIStartGameLogicWindowBase, "startgame")
    PLAIN(CreateContinueGameLogicWindow, GUIContinueGameLogicWindowBase, "continue")
    PLAIN(CreateOptionsWindow, GUIOptionsWindowBase, "options")
    PLAIN(CreateHelpWindow, GUIHelpWindowBase, "help")
    PLAIN(CreateGameLogicPauseWindow, GUIGameLogicPauseWindowBase, "pause")
    PLAIN(CreateGameLogicMenuWindow, GUIGameLogicMenuWindowBase, "levelmenu")
    PLAIN(CreateGameLogicMenuExitWindow, GUIGameLogicMenuExitWindowBase, "menuexit")
    PLAIN(CreateGameLogicGameExitWindow, GUIGameLogicGameExitWindowBase, "gameexit")
    PLAIN(CreateLevelCompleteWindow, GUILevelCompleteWindowBase, "levelcomplete")
    PLAIN(CreateGameCompleteWindow, GUIGameCompleteWindowBase, "gamecomplete")
    PLAIN(CreateGameOverWindow, GUIGameOverWindowBase, "gameover")
    PLAIN(CreateIntroductionWindow, GUIIntroductionWindowBase, "introduction")
    PLAIN(CreateRelaxWindow, GUIRelaxWindowBase, "relax")
#undef PLAIN
#undef WITH_ORIGIN
    GUIRenameProfileWindowBase* CreateRenameProfileWindow() override {
        return Make<Rename>("rename", trace, "rename");
    }
    GUIDeleteProfileWindowBase* CreateDeleteProfileWindow() override {
        return Make<Delete>("delete", trace, "delete");
    }
    GUIHighScoresWindowBase* CreateHighScoresWindow() override {
        return Make<Scores>("highscores", trace, "highscores");
    }
    GUIGameLogicWindowBase* CreateGameLogicWindow() override {
        return Make<Level>("level", trace, "level");
    }
    GUIStageCompleteWindowBase* CreateStageCompleteWindow() override {
        return Make<StageComplete>("stagecomplete", trace);
    }
    GUIUpgradeWindowBase* CreateUpgradeWindow() override {
        return Make<Upgrade>("upgrade", trace, "upgrade");
    }
    GameLogicDataBase* CreateGameLogicData(const StageRecordBase* s,
                                           const LevelRecordBase* l) override {
        // Every level data object shares the game's counter.
        return new TestLevelData(s, l, levelDataAlive);
    }
    GameLogicBase* CreateGameLogic(const StageRecordBase* s, const LevelRecordBase* l,
                                   int carried) override {
        // carried is passed on so a test can read it back with GetCarriedValue.
        return new TestLogic(messageManager, timerManager, nullptr, s, l, carried);
    }
    bool IsWindowActive() const override {
        // Tests set active to false to act out a loss of focus.
        return active;
    }

    GUIScreenWindowBase* Window(const std::string& name) const {
        // at throws std::out_of_range for a name that no Create call has filed.
        return windows.at(name);
    }
    TestLogic* Logic() const {
        // The cast holds because CreateGameLogic makes only TestLogic objects; a null gameLogic
        // stays null.
        return static_cast<TestLogic*>(gameLogic);
    }
    Dewdrop::Profile* Player() const {
        return GetProfile();
    }
    GUIGameLogicWindowBase* LevelWindow() const {
        return gameLogicWindow;
    }
    GUIGameCompleteWindowBase* GameCompleteWindow() const {
        return gameCompleteWindow;
    }

    using GameBase::StepBackOneLevel;

    Trace& trace;
    std::map<std::string, GUIScreenWindowBase*> windows;
    int levelDataAlive = 0;
    bool active = true;
};

// The values a seeded profile starts with; the defaults give a player named Ann at stage 0, level
// 0, with no score and no game in progress.
struct Profiled {
    std::u16string name = u"Ann";
    unsigned stage = 0;
    unsigned level = 0;
    int totalScore = 0;
    bool gameInProgress = false;
};

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the user and the install folder point at the temp folder, so every read and write
        // stays inside it.
        options.userFolder = user.path;
        options.installPath = user.path;
        options.headless = true;
        options.noMessageBox = true;
        // A start needs at least one font; its missing files are only logged.
        const std::filesystem::path fonts = std::filesystem::path(user.path) / "Data/ui/fonts";
        std::filesystem::create_directories(fonts);
        std::ofstream(fonts / "en.ini")
            << "1\n0\nui\\fonts\\f.fnt\nf.jpg\nf_alpha.jpg\n16\n4\n0\n0\n0\n";
    }
    // A profile written before the game starts.
    void Seed(const Profiled& p) {
        // A separate log and profile manager write the profile and the profile list before the
        // game exists, so the game finds them saved at start; current and best positions are set
        // to the same stage and level.
        VarnelEngine::MessageManager log("", "", "", false, false);
        Dewdrop::ProfileManager manager(nullptr, &log, user.path);
        ProfileBase* profile = manager.CreateProfile(p.name);
        profile->currentStage = profile->bestStage = p.stage;
        profile->currentLevel = profile->bestLevel = p.level;
        profile->totalScore = p.totalScore;
        profile->gameInProgress = p.gameInProgress;
        profile->Save();
        manager.SetCurrentProfile(profile);
        manager.SaveList();
    }
    void Start() {
        // Logos and loading are reported Done at once, so each test begins at the screen after
        // loading, with "logos" and "loading" at trace indices 0 and 1.
        game = std::make_unique<TestGame>(options, trace);
        Report("logos", R::Done);
        Report("loading", R::Done);
    }
    // The window reports between frames, as if from its last update.
    void Report(const std::string& window, WindowResult result) {
        GUIScreenWindowBase* w = game->Window(window);
        // A failed assertion returns only from this helper; Play checks HasFatalFailure so the
        // steps after a failure are skipped rather than reported to the wrong screen.
        ASSERT_TRUE(w->IsShown()) << window << " is not shown";
        w->SetResult(result);
        game->Frame();
    }
    void Play(const std::string& window, WindowResult result) {
        if (!HasFatalFailure()) {
            Report(window, result);
        }
    }
    void EndLevel(int state, int score) {
        ASSERT_NE(game->Logic(), nullptr);
        // The score is set before the state, so the frame that handles the end of the level reads
        // the final score.
        game->Logic()->GetScoreKeeper().SetScore(score);
        game->Logic()->SetState(state);
        game->Frame();
    }
    // From the main menu into the level at the profile's position.
    void EnterLevel() {
        Play("mainmenu", R::StartGame);
        // The continue screen appears only for a profile with a game in progress, so the route
        // branches on the live profile.
        if (game->Player()->gameInProgress) {
            Play("continue", R::ContinueGame);
        }
        Play("startgame", R::StartGame);
        Play("levelloading", R::Done);
    }
    // The trace entries from index mark onward.
    Trace Since(std::size_t mark) const { return Trace(trace.begin() + mark, trace.end()); }

    TempFolder user;
    LaunchOptions options;
    Trace trace;
    std::unique_ptr<TestGame> game;
};

TEST_F(GameFlowTest, FirstStartWithoutProfilesEndsFromTheWelcomeExit) {
    Start();
    // Welcome's ToExit opens the exit screen with origin 1; the engine starts quitting only on the
    // exit's Quit.
    Play("welcome", R::ToExit);
    EXPECT_FALSE(game->GetEngine()->IsQuitting());
    Play("exit", R::Quit);
    EXPECT_EQ(trace, (Trace{"logos", "loading", "welcome", "exit 1"}));
    EXPECT_TRUE(game->GetEngine()->IsQuitting());
}

// Each row: a route from the main menu and the screens it shows.
struct Route {
    const char* name;
    std::vector<std::pair<std::string, WindowResult>> steps;
    Trace shows;
};

TEST_F(GameFlowTest, MenuTransitionsFollowTheTable) {
    // Each route names the window results reported in order and the screens they must show, with
    // origins as numbers.
    const std::vector<Route> routes = {
        {"exit and back",
         {{"mainmenu", R::ToExit}, {"exit", R::ToMainMenu}},
         {"exit 2", "mainmenu"}},
        {"exit to new profile",
         {{"mainmenu", R::ToExit},
          {"exit", R::ToNewProfile},
          {"newprofile", R::ToExit},
          {"exit", R::ToWelcome},
          {"welcome", R::ToMainMenu}},
         {"exit 2", "newprofile 0", "exit 3", "welcome", "mainmenu"}},
        {"profiles",
         {{"mainmenu", R::ToProfiles},
          {"profiles", R::ToNewProfile},
          {"newprofile", R::ToNameConflict},
          {"conflict", R::ToRenameProfile},
          {"rename", R::ToNameConflict},
          {"conflict", R::ToNewProfile},
          {"newprofile", R::ToProfiles},
          {"profiles", R::ToRenameProfile},
          {"rename", R::ToProfiles},
          {"profiles", R::ToDeleteProfile},
          {"delete", R::ToNewProfile},
          {"newprofile", R::ToProfiles},
          {"profiles", R::ToDeleteProfile},
          {"delete", R::ToProfiles},
          {"profiles", R::ToMainMenu}},
         {"profiles", "newprofile 1", "conflict 3", "rename 0 ''", "conflict 4", "newprofile 0",
          "profiles", "rename 1 'Bea'", "profiles", "delete 'Bea'", "newprofile 1", "profiles",
          "delete 'Bea'", "profiles", "mainmenu"}},
        {"high scores, options, help",
         {{"mainmenu", R::ToHighScores},
          {"highscores", R::ToMainMenu},
          {"mainmenu", R::ToOptions},
          {"options", R::ToMainMenu},
          {"mainmenu", R::ToHelp},
          {"help", R::ToMainMenu}},
         {"highscores 2", "mainmenu", "options", "mainmenu", "help", "mainmenu"}},
        {"relax after the high scores",
         {{"mainmenu", R::ToHighScores}, {"highscores", R::ToRelax}, {"relax", R::ToMainMenu}},
         {"highscores 2", "relax", "mainmenu"}},
        {"results no screen asks for are ignored",
         {{"mainmenu", R::Resume}, {"mainmenu", R::ToOptions}},
         {"options"}},
        {"upgrade from the main menu",
         {{"mainmenu", R::ToUpgrade}, {"upgrade", R::ToMainMenu}},
         {"upgrade 2", "mainmenu"}},
        {"introduction",
         {{"mainmenu", R::ToIntroduction}, {"introduction", R::StartGame}},
         {"introduction", "startgame 2"}},
        {"start game and back",
         {{"mainmenu", R::StartGame}, {"startgame", R::ToMainMenu}},
         {"startgame 2", "mainmenu"}},
    };
    // Bea is seeded and then selected in the profiles window, so the rename and delete screens
    // receive a name.
    Seed({.name = u"Bea"});
    Start();
    static_cast<GUIProfilesWindowBase*>(game->Window("profiles"))->SetSelectedName(u"Bea");
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        // All windows are hidden and the main menu is shown directly, so every route begins from
        // the same screen; the mark is taken after that Show, so its "mainmenu" stays out of the
        // route's trace.
        for (auto& [name, w] : game->windows) {
            w->Hide();
        }
        static_cast<GUIMainMenuWindowBase*>(game->Window("mainmenu"))->Show();
        std::size_t mark = trace.size();
        for (const auto& [window, result] : route.steps) {
            Play(window, result);
        }
        EXPECT_EQ(Since(mark), route.shows);
    }
    // Passing through the introduction clears the profile's pending introduction.
    EXPECT_FALSE(game->Player()->introductionPending);
}

TEST_F(GameFlowTest, ContinueGameOrStartAnew) {
    Seed({.totalScore = 900, .gameInProgress = true});
    Start();
    Play("mainmenu", R::StartGame);
    Play("continue", R::ContinueGame);
    EXPECT_EQ(game->Player()->totalScore, 900);
    Play("startgame", R::ToMainMenu);
    Play("mainmenu", R::StartGame);
    // NewGame leads to the same start-game screen as ContinueGame, but it resets the total score
    // and the in-progress flag.
    Play("continue", R::NewGame);
    EXPECT_EQ(Since(2), (Trace{"mainmenu", "continue", "startgame 6", "mainmenu", "continue",
                               "startgame 6"}));
    EXPECT_EQ(game->Player()->totalScore, 0);
    EXPECT_FALSE(game->Player()->gameInProgress);
}

TEST_F(GameFlowTest, WinningTheLastLevelOfAStageLeadsToTheNextStage) {
    // Level 1 is the last of stage 0's two levels.
    Seed({.stage = 0, .level = 1, .totalScore = 0});
    Start();
    EnterLevel();
    ASSERT_NE(game->Logic(), nullptr);
    EXPECT_EQ(game->Logic()->GetCarriedValue(), 3);
    // The win moves the profile to stage 1, level 0, and adds 400 to a total of 0 before any
    // screen is reported; it also takes the level window out of activity.
    EndLevel(GameLogicBase::Won, 400);
    Dewdrop::Profile* p = game->Player();
    EXPECT_EQ(p->currentStage, 1u);
    EXPECT_EQ(p->currentLevel, 0u);
    EXPECT_EQ(p->totalScore, 400);
    EXPECT_TRUE(p->gameInProgress);
    EXPECT_EQ(p->bestStage, 1u);
    EXPECT_FALSE(p->bestCompleted);
    EXPECT_FALSE(game->LevelWindow()->IsActive());
    Play("levelcomplete", R::Done);
    EXPECT_EQ(trace.back(), "stagecomplete");
    // The stage-complete screen appears within the levelcomplete frame, while the logic is
    // released and startgame shown only on the next Frame.
    EXPECT_NE(game->Logic(), nullptr) << "the stage-complete step is handled a frame later";
    game->Frame();
    EXPECT_EQ(Since(2), (Trace{"mainmenu", "startgame 2", "levelloading", "level", "levelcomplete",
                               "stagecomplete", "startgame 8"}));
    EXPECT_EQ(game->Logic(), nullptr);
    EXPECT_FALSE(game->LevelWindow()->IsShown());
}

TEST_F(GameFlowTest, TheUpgradeLeadsThroughTheStageCompleteStep) {
    Seed({.stage = 0, .level = 1});
    Start();
    EnterLevel();
    // A win with no score still completes the stage.
    EndLevel(GameLogicBase::Won, 0);
    Play("levelcomplete", R::ToUpgrade);
    Play("upgrade", R::ToStageComplete);
    game->Frame();
    // Index 6 skips logos, loading, mainmenu, startgame 2, levelloading and level.
    EXPECT_EQ(Since(6), (Trace{"levelcomplete", "upgrade 7", "stagecomplete", "startgame 8"}));
    EXPECT_FALSE(game->Window("upgrade")->IsShown());
}

TEST_F(GameFlowTest, WinningTheVeryLastLevelCompletesTheGame) {
    // Stage 1, level 0 is the only level of the last stage.
    Seed({.stage = 1, .level = 0, .totalScore = 500, .gameInProgress = true});
    Start();
    EnterLevel();
    // 500 plus 250 gives 750; the position stays on the last level, and the game is marked
    // completed instead of in progress.
    EndLevel(GameLogicBase::Won, 250);
    Dewdrop::Profile* p = game->Player();
    EXPECT_EQ(p->currentStage, 1u);
    EXPECT_EQ(p->currentLevel, 0u);
    EXPECT_FALSE(p->gameInProgress);
    EXPECT_TRUE(p->bestCompleted);
    EXPECT_EQ(p->totalScore, 750);
    Play("levelcomplete", R::Done);
    // The extra frame handles the stage-complete step, which then shows the game-complete screen.
    game->Frame();
    EXPECT_TRUE(game->GameCompleteWindow()->IsFirstCompletion());
    Play("gamecomplete", R::Done);
    // Index 7 because the continue screen adds one entry ahead of the level.
    EXPECT_EQ(Since(7), (Trace{"levelcomplete", "stagecomplete", "gamecomplete", "highscores 9"}));
    EXPECT_FALSE(p->firstCompletionPending);
}

TEST_F(GameFlowTest, LosingWithoutAnyScoreReturnsToTheMainMenu) {
    Seed({.stage = 0, .level = 1, .gameInProgress = true});
    Start();
    Play("mainmenu", R::StartGame);
    Play("continue", R::ContinueGame);
    Play("startgame", R::StartGame);
    Play("levelloading", R::Done);
    // With a score of 0 on a total of 0 there is nothing to record, so the game-over screen leads
    // straight back to the main menu.
    EndLevel(GameLogicBase::Lost, 0);
    EXPECT_FALSE(game->Player()->gameInProgress);
    Play("gameover", R::Done);
    EXPECT_EQ(Since(6), (Trace{"level", "gameover", "mainmenu"}));
    EXPECT_EQ(game->Logic(), nullptr);
    EXPECT_EQ(game->Player()->currentLevel, 1u) << "a lost level is played again";
}

TEST_F(GameFlowTest, LosingWithAScoreShowsTheHighScores) {
    Seed({.totalScore = 100});
    Start();
    EnterLevel();
    // A loss with 20 points on a total of 100 makes the game-over screen lead to the high scores,
    // with origin 10.
    EndLevel(GameLogicBase::Lost, 20);
    Play("gameover", R::Done);
    EXPECT_EQ(trace.back(), "highscores 10");
}

TEST_F(GameFlowTest, TryingAgainRecordsTheLossAndStartsTheSameLevelPastTheMenus) {
    Seed({.stage = 0, .level = 1, .totalScore = 100, .gameInProgress = true});
    Start();
    EnterLevel();
    EndLevel(GameLogicBase::Lost, 20);
    const std::size_t mark = trace.size();
    // TryAgain records 100 plus 20, that is 120, as the only high score entry, clears the total
    // and shows level loading directly, keeping the level window hidden until the load reports
    // Done.
    Play("gameover", R::TryAgain);
    EXPECT_EQ(Since(mark), (Trace{"levelloading"}));
    EXPECT_FALSE(game->LevelWindow()->IsShown());
    const auto& entries = game->GetHighScores()->GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, 120u);
    Dewdrop::Profile* p = game->Player();
    EXPECT_EQ(p->currentLevel, 1u);
    EXPECT_EQ(p->totalScore, 0) << "the lost game's score went to the high scores";
    EXPECT_FALSE(p->gameInProgress);
    Play("levelloading", R::Done);
    ASSERT_NE(game->Logic(), nullptr);
    EXPECT_EQ(game->Logic()->GetLevel()->level, 1u);
    EXPECT_TRUE(game->LevelWindow()->IsShown());
}

TEST_F(GameFlowTest, TwoLevelsInARowKeepThePreviousLevelsData) {
    Seed({});
    Start();
    EnterLevel();
    // The first level's data, which must become the previous data once the next level starts.
    GameLogicDataBase* first = game->GetLevelData();
    EndLevel(GameLogicBase::Won, 0);
    Play("levelcomplete", R::Done);
    // Level 0 to level 1 stays inside stage 0, so there is no stage-complete step and startgame 7
    // follows in the same frame.
    EXPECT_EQ(trace.back(), "startgame 7");
    Play("startgame", R::StartGame);
    EXPECT_EQ(game->GetPreviousLevelData(), first);
    // Two alive: the first, kept as the previous data, and the second, just made.
    EXPECT_EQ(game->levelDataAlive, 2);
    GameLogicDataBase* second = game->GetLevelData();
    Play("levelloading", R::Done);
    EndLevel(GameLogicBase::Won, 0);
    Play("levelcomplete", R::Done);
    // The second level ends stage 0, so one more frame is needed for the stage-complete step.
    game->Frame();
    Play("startgame", R::StartGame);
    EXPECT_EQ(game->GetPreviousLevelData(), second);
    EXPECT_EQ(game->levelDataAlive, 2) << "only the level before the previous one is released";
}

TEST_F(GameFlowTest, InLevelMenusPauseAndResumeTheLevel) {
    Seed({});
    Start();
    EnterLevel();
    struct Case {
        WindowResult open;
        std::string dialog;
        std::vector<std::pair<std::string, WindowResult>> back;
    };
    // Each case is the result reported from the level, the dialog it opens, and the reports that
    // lead back to play; the level window stays shown but inactive while the logic is paused.
    for (const Case& c : {Case{R::Pause, "pause", {{"pause", R::Resume}}},
                          Case{R::ToGameMenu,
                               "levelmenu",
                               {{"levelmenu", R::ToMenuExit},
                                {"menuexit", R::ToGameMenu},
                                {"levelmenu", R::Resume}}},
                          Case{R::ToExit, "gameexit", {{"gameexit", R::Resume}}},
                          Case{R::ToHelp, "help", {{"help", R::Resume}}}}) {
        SCOPED_TRACE(c.dialog);
        Play("level", c.open);
        EXPECT_TRUE(game->Window(c.dialog)->IsShown());
        EXPECT_FALSE(game->LevelWindow()->IsActive());
        EXPECT_TRUE(game->LevelWindow()->IsShown());
        EXPECT_EQ(game->Logic()->GetState(), GameLogicBase::Paused);
        for (const auto& [window, result] : c.back) {
            Play(window, result);
        }
        EXPECT_TRUE(game->LevelWindow()->IsActive());
        EXPECT_EQ(game->Logic()->GetState(), GameLogicBase::Playing);
    }
    // Leaving through the in-level menu ends the logic and hides the level window.
    Play("level", R::ToGameMenu);
    Play("levelmenu", R::ToMenuExit);
    Play("menuexit", R::ToMainMenu);
    EXPECT_EQ(game->Logic(), nullptr);
    EXPECT_FALSE(game->LevelWindow()->IsShown());
    EXPECT_EQ(trace.back(), "mainmenu");
    Play("mainmenu", R::StartGame);
    Play("startgame", R::StartGame);
    Play("levelloading", R::Done);
    Play("level", R::ToExit);
    Play("gameexit", R::Quit);
    EXPECT_TRUE(game->GetEngine()->IsQuitting());
}

TEST_F(GameFlowTest, AResultReportedDuringAPassIsHandledInTheNextPassOrFrame) {
    Seed({});
    Start();
    auto* menu = static_cast<Scripted<GUIMainMenuWindowBase>*>(game->Window("mainmenu"));
    auto* exit = static_cast<Scripted<GUIExitWindowBase>*>(game->Window("exit"));
    auto* welcome = static_cast<Scripted<GUIWelcomeWindowBase>*>(game->Window("welcome"));
    // Help is open first, so that reporting ToMainMenu from it starts the chain.
    Play("mainmenu", R::ToHelp);
    // Each screen reports as soon as it is shown; each is shown by a handler that runs after
    // its own in the pass order, so each result waits for the next pass.
    menu->onShow = {R::ToExit};
    exit->onShow = {R::ToWelcome};
    welcome->onShow = {R::ToMainMenu};
    std::size_t mark = trace.size();
    Play("help", R::ToMainMenu);
    EXPECT_EQ(Since(mark), (Trace{"mainmenu", "exit 2", "welcome"}));
    EXPECT_EQ(welcome->GetResult(), R::ToMainMenu) << "reported in the third pass";
    // This frame handles the welcome screen's pending result.
    game->Frame();
    EXPECT_EQ(Since(mark), (Trace{"mainmenu", "exit 2", "welcome", "mainmenu"}));
}

TEST_F(GameFlowTest, LosingTheFocusPausesARunningLevelOnce) {
    Seed({});
    Start();
    EnterLevel();
    game->active = false;
    // The first inactive frame shows the pause window and pauses both the logic and the game.
    game->Frame();
    EXPECT_TRUE(game->Window("pause")->IsShown());
    EXPECT_EQ(game->Logic()->GetState(), GameLogicBase::Paused);
    EXPECT_TRUE(game->IsPaused());
    int updates = game->Logic()->updates;
    game->Frame();
    EXPECT_EQ(game->Logic()->updates, updates) << "an inactive frame runs nothing";
    game->active = true;
    // Regaining focus unpauses the game but leaves the pause window up and does not show it again.
    game->Frame();
    EXPECT_FALSE(game->IsPaused());
    EXPECT_TRUE(game->Window("pause")->IsShown()) << "the player resumes from the pause window";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "pause"), 1);
    Play("pause", R::Resume);
    EXPECT_EQ(game->Logic()->GetState(), GameLogicBase::Playing);
}

TEST_F(GameFlowTest, SuccessiveLevelsAlternateTheTwoGameTracks) {
    Seed({});
    Start();
    // Without a sound device the bank holds no tracks; the alternation is still kept.
    SoundBank* bank = game->GetSoundBank();
    auto track = [&](int channel) {
        const MusicTrack* t = bank->GetChannelTrack(channel);
        // A channel with no track reads as -1.
        return t ? t->id : -1;
    };
    bool audible = game->GetEngine()->soundManager != nullptr;
    if (audible) {
        EXPECT_EQ(track(0), 0) << "the menu music follows the logos";
    }
    EnterLevel();
    // The first level sets the toggle to 1, and the next level turns it back to 0.
    EXPECT_EQ(game->GetMusicToggle(), 1);
    if (audible) {
        EXPECT_EQ(track(1), 1);
    }
    EndLevel(GameLogicBase::Won, 0);
    Play("levelcomplete", R::Done);
    Play("startgame", R::StartGame);
    Play("levelloading", R::Done);
    EXPECT_EQ(game->GetMusicToggle(), 0);
    if (audible) {
        EXPECT_EQ(track(1), 2);
    }
}

TEST_F(GameFlowTest, SteppingBackOneLevelCrossesStages) {
    Seed({.stage = 1, .level = 0});
    Start();
    EnterLevel();
    // Stepping back from stage 1, level 0 crosses to level 1 of stage 0, drops the running logic
    // and shows the start-game screen with origin 7.
    game->StepBackOneLevel();
    EXPECT_EQ(game->Player()->currentStage, 0u);
    EXPECT_EQ(game->Player()->currentLevel, 1u);
    EXPECT_EQ(game->Logic(), nullptr);
    EXPECT_EQ(trace.back(), "startgame 7");
}

}  // namespace
