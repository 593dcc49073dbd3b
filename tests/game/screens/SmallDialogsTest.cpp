/*
 * Checks the small dialogs for profiles, for exiting and for leaving a level, each driven one
 * frame at a time against a profile manager that has no sound bank. Open runs frames until a
 * dialog is both shown and visible. ClickIn and PressEnterIn hold their input for exactly one
 * frame and return that frame's result, and OkEnabled runs a frame before it reads the OK button.
 * Make builds any dialog on the fixture's root, engine and window manager, with nullptr where the
 * menu screens take a sound bank and game data. Each dialog has its own member, so windowsTearDown
 * can delete them all before the profile manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/config/Controls.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUITextManager.h"
#include "framework/ProfileBase.h"
#include "game/ProfileManager.h"
#include "game/screens/GUIDeleteProfileWindow.h"
#include "game/screens/GUIExitWindow.h"
#include "game/screens/GUIGameLogicGameExitWindow.h"
#include "game/screens/GUIGameLogicMenuExitWindow.h"
#include "game/screens/GUIGameOverWindow.h"
#include "game/screens/GUINewProfileWindow.h"
#include "game/screens/GUIRenameProfileWindow.h"
#include "game/screens/GUIWelcomeWindow.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace Dewdrop {
namespace {

using GameFramework::ExitOrigin;
using GameFramework::NewProfileOrigin;
using GameFramework::RenameProfileOrigin;
using GameFramework::WindowResult;
using VarnelEngine::GUIButton;

class SmallDialogsTest : public Testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The user folder is created before the manager is given it. No sound bank is passed.
        std::filesystem::create_directories(folder / "user");
        profiles = std::make_unique<ProfileManager>(nullptr, engine->messageManager,
                                                    (folder / "user").string());
    }
    // Each dialog goes before profiles, which most of them were built with.
    void windowsTearDown() override {
        welcome.reset();
        newProfile.reset();
        rename.reset();
        remove.reset();
        exit.reset();
        gameOver.reset();
        menuExit.reset();
        gameExit.reset();
        profiles.reset();
    }
    // Runs frames of one window until it is on screen and takes input.
    template <typename W>
    void Open(W& window) {
        // At most 60 frames, 1.2 at 0.02 each. The assertion after the loop fails the test if the
        // dialog is still not ready, though as a gtest fatal failure it returns only from Open.
        for (int i = 0; i < 60 && !(window.IsMenuShown() && window.IsFrameVisible()); ++i) {
            Frame([&] { window.Update(); });
        }
        ASSERT_TRUE(window.IsMenuShown() && window.IsFrameVisible());
    }
    // One frame in which the button is clicked; the window's result of that frame.
    template <typename W>
    WindowResult ClickIn(W& window, GUIControl* button) {
        // The click is released after the frame, so a later frame of the same window does not see
        // it again.
        Click(button);
        Frame([&] { window.Update(); });
        Release(button);
        return window.GetResult();
    }
    template <typename W>
    WindowResult PressEnterIn(W& window) {
        // ENTER is down only for the frame that runs Update, and EndFrame is called once it is up
        // again.
        engine->controls->SetKeyState("ENTER", true);
        Frame([&] { window.Update(); });
        engine->controls->SetKeyState("ENTER", false);
        engine->controls->EndFrame();
        return window.GetResult();
    }
    static void Type(GUIControl* editBox, const std::u16string& text) {
        editBox->GetEditBox()->SetText(text);
    }
    template <typename W>
    bool OkEnabled(W& window) {
        Frame([&] { window.Update(); });
        return window.GetOkButton()->GetButton()->GetButtonState() != GUIButton::Disabled;
    }
    std::u16string CurrentName() const {
        auto* p = profiles->GetCurrentProfile();
        // Empty when there is no current profile.
        return p ? p->GetName() : u"";
    }
    template <typename W, typename... A>
    std::unique_ptr<W> Make(A&&... args) {
        // The first five constructor arguments are the same for every dialog. The rest, such as
        // the profile manager or nothing at all, are forwarded.
        return std::make_unique<W>(root, engine.get(), nullptr, nullptr, manager.get(),
                                   std::forward<A>(args)...);
    }

    std::unique_ptr<ProfileManager> profiles;
    std::unique_ptr<GUIWelcomeWindow> welcome;
    std::unique_ptr<GUINewProfileWindow> newProfile;
    std::unique_ptr<GUIRenameProfileWindow> rename;
    std::unique_ptr<GUIDeleteProfileWindow> remove;
    std::unique_ptr<GUIExitWindow> exit;
    std::unique_ptr<GUIGameOverWindow> gameOver;
    std::unique_ptr<GUIGameLogicMenuExitWindow> menuExit;
    std::unique_ptr<GUIGameLogicGameExitWindow> gameExit;
};

TEST_F(SmallDialogsTest, WelcomeTakesOnlyANameThatIsNotBlankAndStoresItTrimmed) {
    welcome = Make<GUIWelcomeWindow>(profiles.get());
    welcome->Show();
    Open(*welcome);
    // Empty text, spaces only, and a mix of spaces and a tab all count as blank: OK stays
    // disabled, Enter gives None, and no profile is made.
    for (const std::u16string blank : {u"", u"   ", u" \t "}) {
        Type(welcome->GetEditBox(), blank);
        EXPECT_FALSE(OkEnabled(*welcome)) << std::string(blank.begin(), blank.end());
        EXPECT_EQ(PressEnterIn(*welcome), WindowResult::None);
    }
    EXPECT_TRUE(profiles->GetProfiles().empty());

    // Leading and trailing spaces are removed before the name is stored, while the space inside
    // stays.
    Type(welcome->GetEditBox(), u"  Ann Lee ");
    EXPECT_TRUE(OkEnabled(*welcome));
    EXPECT_EQ(PressEnterIn(*welcome), WindowResult::ToMainMenu);
    ASSERT_EQ(profiles->GetProfiles().size(), 1u);
    EXPECT_EQ(CurrentName(), u"Ann Lee");

    // Shown again, the box starts empty.
    welcome->Hide();
    welcome->Show();
    EXPECT_EQ(welcome->GetEditBox()->GetEditBox()->GetText(), u"");
}

TEST_F(SmallDialogsTest, NewProfileRefusesATakenNameInAnyLetterCase) {
    newProfile = Make<GUINewProfileWindow>(profiles.get());
    // Without any profile the way out is "EXIT".
    newProfile->Show(NewProfileOrigin::ProfileList);
    Open(*newProfile);
    EXPECT_EQ(ClickIn(*newProfile, newProfile->GetCancelButton()), WindowResult::ToExit);

    profiles->CreateProfile(u"Ann");
    // After Hide, 30 frames let the window finish closing before it is shown again, now with a
    // profile to go back to.
    newProfile->Hide();
    for (int i = 0; i < 30; ++i) {
        Frame([&] { newProfile->Update(); });
    }
    newProfile->Show(NewProfileOrigin::ProfileList);
    Open(*newProfile);
    // With a profile present, Cancel leads back to the profile list instead of to the exit.
    EXPECT_EQ(ClickIn(*newProfile, newProfile->GetCancelButton()), WindowResult::ToProfiles);
    // Once trimmed and compared without regard to letter case, " aNN " matches Ann, so it is
    // refused and no profile is added.
    Type(newProfile->GetEditBox(), u" aNN ");
    EXPECT_EQ(ClickIn(*newProfile, newProfile->GetOkButton()), WindowResult::ToNameConflict);
    EXPECT_EQ(profiles->GetProfiles().size(), 1u);

    Type(newProfile->GetEditBox(), u" Bo ");
    // A free name is added trimmed and becomes the current profile.
    EXPECT_EQ(ClickIn(*newProfile, newProfile->GetOkButton()), WindowResult::ToProfiles);
    EXPECT_EQ(profiles->GetProfiles().size(), 2u);
    EXPECT_EQ(CurrentName(), u"Bo");
}

TEST_F(SmallDialogsTest, RenameToALetterCaseVariantChangesNothing) {
    profiles->CreateProfile(u"Ann");
    profiles->CreateProfile(u"Bo");
    rename = Make<GUIRenameProfileWindow>(profiles.get());
    rename->Show(RenameProfileOrigin::ProfileList, u"Ann");
    Open(*rename);
    // Renaming starts with the old name already in the box.
    EXPECT_EQ(rename->GetEditBox()->GetEditBox()->GetText(), u"Ann");

    struct Case {
        std::u16string typed;
        WindowResult result;
        std::u16string first;  // the first name of the sorted list afterwards
    };
    // "ANN " is Ann's own name in another letter case, so it reports ToProfiles and Ann stays as
    // it was. "bo" clashes with Bo. " Cy " renames Ann to Cy, which sorts after Bo.
    const Case cases[] = {
        {u"ANN ", WindowResult::ToProfiles, u"Ann"},
        {u"bo", WindowResult::ToNameConflict, u"Ann"},
        {u" Cy ", WindowResult::ToProfiles, u"Bo"},
    };
    for (const Case& c : cases) {
        Type(rename->GetEditBox(), c.typed);
        EXPECT_EQ(ClickIn(*rename, rename->GetOkButton()), c.result);
        EXPECT_EQ(profiles->GetProfiles().front()->GetName(), c.first);
    }
    EXPECT_NE(profiles->FindProfile(u"Cy"), nullptr);
    EXPECT_EQ(profiles->FindProfile(u"Ann"), nullptr);

    // Back from a name conflict the typed text stays.
    Type(rename->GetEditBox(), u"typed");
    rename->Show(RenameProfileOrigin::NameConflict, u"");
    EXPECT_EQ(rename->GetEditBox()->GetEditBox()->GetText(), u"typed");
}

TEST_F(SmallDialogsTest, DeleteQuotesTheNameAndGoesToNewProfileWhenNoneIsLeft) {
    auto* texts = engine->guiManager->GetTextManager();
    // In each line %PROFILE_NAME% is replaced by the name in double quotes.
    texts->SetEntry("DELETE_PROFILE_TEXT_0", u"Delete %PROFILE_NAME%?");
    texts->SetEntry("DELETE_PROFILE_TEXT_1", u"");
    texts->SetEntry("DELETE_PROFILE_TEXT_2", u"%PROFILE_NAME% is gone for good.");
    profiles->CreateProfile(u"Ann");
    profiles->CreateProfile(u"Bo");
    remove = Make<GUIDeleteProfileWindow>(profiles.get());
    remove->Show(u"Ann");
    Open(*remove);
    EXPECT_EQ(remove->GetLine(0), u"Delete \"Ann\"?");
    EXPECT_EQ(remove->GetLine(2), u"\"Ann\" is gone for good.");
    const auto lines = Queued(remove->GetFrameWindow());
    ASSERT_EQ(lines.size(), 2u);  // the empty line is skipped, the others keep their places
    EXPECT_FLOAT_EQ(lines[1]->offset.y, 152 - 46);

    // No deletes nothing. Yes deletes the named profile and returns to the list while one is left.
    EXPECT_EQ(ClickIn(*remove, remove->GetNoButton()), WindowResult::ToProfiles);
    EXPECT_EQ(profiles->GetProfiles().size(), 2u);
    EXPECT_EQ(ClickIn(*remove, remove->GetYesButton()), WindowResult::ToProfiles);
    EXPECT_EQ(profiles->FindProfile(u"Ann"), nullptr);
    // Deleting the last profile leads on to making a new one.
    remove->Show(u"Bo");
    EXPECT_EQ(ClickIn(*remove, remove->GetYesButton()), WindowResult::ToNewProfile);
    EXPECT_TRUE(profiles->GetProfiles().empty());
}

TEST_F(SmallDialogsTest, ExitQuitsOnlyAfterItHasFadedAway) {
    exit = Make<GUIExitWindow>();
    struct Case {
        ExitOrigin origin;
        WindowResult no;
    };
    for (const Case c : {Case{ExitOrigin::Welcome, WindowResult::ToWelcome},
                         Case{ExitOrigin::MainMenu, WindowResult::ToMainMenu},
                         Case{ExitOrigin::NewProfile, WindowResult::ToNewProfile}}) {
        exit->Show(c.origin);
        Open(*exit);
        // No returns to whichever screen opened the dialog.
        EXPECT_EQ(ClickIn(*exit, exit->GetNoButton()), c.no);
    }
    // Thirty frames bring the dialog to full alpha before Yes is clicked.
    Frames(30, [&] { exit->Update(); });
    ASSERT_FLOAT_EQ(exit->GetAlpha(), 1.0f);
    // Yes does not quit in its own frame, because the dialog first fades out.
    EXPECT_EQ(ClickIn(*exit, exit->GetYesButton()), WindowResult::None);
    // frames counts from 1, so frames - 1 is the number of frames run after the click. The limit
    // of 100 bounds the wait.
    int frames = 1;
    while (exit->GetResult() != WindowResult::Quit && frames < 100) {
        EXPECT_TRUE(exit->IsFrameVisible() || frames == 0);
        Frame([&] { exit->Update(); });
        ++frames;
    }
    EXPECT_EQ(exit->GetResult(), WindowResult::Quit);
    EXPECT_FALSE(exit->IsFrameVisible());
    EXPECT_TRUE(manager->slotFree);
    // At 8 per second and 0.02 per frame, alpha drops by 0.16 each frame, so the fade from 1 takes
    // 1 / 0.16 = 6.25 frames, rounded up to 7.
    EXPECT_EQ(frames - 1, 7);  // after the click the texts fade out at 8 per second
}

TEST_F(SmallDialogsTest, LeavingTheLevelWaitsForTheBackgroundToFadeIn) {
    gameOver = Make<GUIGameOverWindow>();
    menuExit = Make<GUIGameLogicMenuExitWindow>();
    struct Case {
        GUIMenuWindow* window;
        std::function<void()> show;
        std::function<void()> update;
        std::function<GUIControl*()> button;
        std::function<WindowResult()> result;
        WindowResult expected;
    };
    GUIGameOverWindow& over = *gameOver;
    GUIGameLogicMenuExitWindow& leave = *menuExit;
    const Case cases[] = {
        {gameOver.get(), [&] { over.Show(); }, [&] { over.Update(); },
         [&] { return over.GetContinueButton(); }, [&] { return over.GetResult(); },
         WindowResult::Done},
        {menuExit.get(), [&] { leave.Show(); }, [&] { leave.Update(); },
         [&] { return leave.GetOkButton(); }, [&] { return leave.GetResult(); },
         WindowResult::ToMainMenu},
    };
    for (const Case& c : cases) {
        // Each case starts with the fade not done and counts ShowBackground calls from where the
        // previous case left them.
        background.fadeDone = false;
        const int shows = background.shows;
        c.show();
        Frame(c.update);
        // The raises count tells whether this case raised the title panel. Only then is its
        // animation ended, and only if it is not up already.
        if (background.raises > 0 && !background.panelUp) {
            background.FinishRaise();  // the game over window is shown over the level
        }
        // Five more frames before the click let the dialog take input.
        for (int i = 0; i < 5; ++i) {
            Frame(c.update);
        }
        Click(c.button());
        Frame(c.update);
        Release(c.button());
        // The click asks the background to show once more. The result stays None while its fade is
        // not done, here for 20 more frames.
        EXPECT_EQ(background.shows, shows + 1);
        EXPECT_EQ(c.result(), WindowResult::None);
        Frames(20, c.update);
        EXPECT_EQ(c.result(), WindowResult::None);
        // Once IsFadeDone reports true, the next frame gives the case's result.
        background.fadeDone = true;
        Frame(c.update);
        EXPECT_EQ(c.result(), c.expected);
    }
}

TEST_F(SmallDialogsTest, GameExitResumesOrQuits) {
    gameExit = Make<GUIGameLogicGameExitWindow>();
    gameExit->Show();
    Frame([&] { gameExit->Update(); });
    // The window raised the title panel in its first frame. FinishRaise ends that animation so
    // that Open can find the dialog ready.
    background.FinishRaise();
    Open(*gameExit);
    // OK quits. No, clicked next in the same open dialog, resumes the level.
    EXPECT_EQ(ClickIn(*gameExit, gameExit->GetOkButton()), WindowResult::Quit);
    EXPECT_EQ(ClickIn(*gameExit, gameExit->GetNoButton()), WindowResult::Resume);
    gameExit->Hide();
    // Thirty frames after Hide close the dialog and lower the panel exactly once.
    Frames(30, [&] { gameExit->Update(); });
    EXPECT_EQ(background.lowers, 1);  // back to the level: the panel goes down
}

}  // namespace
}  // namespace Dewdrop
