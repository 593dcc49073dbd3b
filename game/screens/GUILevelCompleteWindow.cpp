/*
 * Runs the level complete screen in a frame of its own. Show reads the stage's progress weights
 * from the level manager and starts a LevelCompleteCount. Each Update advances the count and turns
 * its steps into charging sound loops, score paid into the current profile, a bar drawn from an
 * animation frame, a fading stage picture and captions. Close finishes the count, pays the rest,
 * saves and hides the menu. Once the window has gone, Update reports ToUpgrade after a stage's
 * last level and Done otherwise.
 */
#include "game/screens/GUILevelCompleteWindow.h"

#include <algorithm>

#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundBank.h"
#include "game/GUIControl.h"
#include "game/LevelManager.h"
#include "game/screens/GUIMenuBackground.h"
#include "game/screens/GUIMenuWindowManager.h"

namespace Dewdrop {

using namespace VarnelEngine;
using GameFramework::WindowResult;

namespace {

std::u16string Number(long long value) {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

// Stage 2 gives STAGE_NAME_2, the title shown after a stage's last level.
std::string GUILevelCompleteWindow::StageNameKey(unsigned stage) {
    return "STAGE_NAME_" + std::to_string(stage);
}

std::string GUILevelCompleteWindow::StageLineKey(unsigned stage) {
    return "STAGE_COMPLETE_LINE_" + std::to_string(stage);
}

GUILevelCompleteWindow::GUILevelCompleteWindow(GUIWindow* parent, Engine* engine,
                                               GameFramework::SoundBank* soundBank,
                                               const GameData* models,
                                               GUIMenuWindowManager* manager,
                                               GameFramework::ProfileManagerBase* profiles,
                                               const LevelManager* levels)
    : GUIMenuScreen(BigFrame, parent, engine, soundBank, models, manager),
      profiles(profiles),
      levels(levels) {
    UseOwnFrame(parent);
    // A panel that showed empty while it grew looked broken.
    contentWithFrame = true;
    SetTitle("LEVEL_COMPLETE_TITLE");
    GUIWindow* frame = GetFrameWindow();

    // Two views of the stage picture: B (the stage before) fades away over A as it fills.
    const Model& place = MenuModel("level_complete\\upgrade.mlf");
    const Model& picture = MenuModel("controls\\upgrade.mlf");
    pictureA = AddControl(std::make_unique<GUIControl>(guiManager, GUIControl::Picture, place,
                                                       picture, nullptr, nullptr, frame));
    pictureB = AddControl(std::make_unique<GUIControl>(guiManager, GUIControl::Picture, place,
                                                       picture, nullptr, nullptr, frame));
    // B is ordered above A, so lowering B's alpha uncovers A.
    pictureA->GetMainWindow()->SetOrder(1);
    pictureB->GetMainWindow()->SetOrder(2);

    const Model& background = MenuModel("level_complete\\mana_background.mlf");
    barBackground = AddControl(std::make_unique<GUIControl>(
        guiManager, GUIControl::Picture, background, background, nullptr, nullptr, frame));
    barBackground->GetMainWindow()->SetOrder(3);
    // The bar is drawn by hand: its two frames are the full and the empty bar.
    if (guiManager) {
        barWindow = guiManager->CreateWindow(WINDOW_COLOURED, {0, 0}, {1, 1},
                                             MenuModel("level_complete\\mana.mlf"), frame);
        barWindow->SetOrder(4);
        // The caption window takes the box of the text area model, so the mana caption centres
        // within that box.
        const GUIRect area = GUIControl::BoxRect(MenuModel("level_complete\\mana_text_area.mlf"));
        barText = guiManager->CreateWindow(WINDOW_VISIBLE, {area.x, area.y},
                                           {area.width, area.height}, frame);
        barText->SetOrder(5);
        bonusText = guiManager->CreateWindow(WINDOW_VISIBLE, kBonusPosition, {244, 26}, frame);
        goalText = guiManager->CreateWindow(WINDOW_VISIBLE, kGoalPosition, {kGoalWidth, 22}, frame);
    }
    button = CreateBigSlotButton(0, "CONTINUE");
    SetFocusButtons(nullptr, button);

    // The count calls these when its drains begin; forwarding through the lambdas lets onManaDrain
    // and onEnergyDrain be set or replaced after construction.
    count.onManaDrain = [this] {
        if (onManaDrain) {
            onManaDrain();
        }
    };
    count.onEnergyDrain = [this] { return onEnergyDrain ? onEnergyDrain() : energyShare; };
}

GUILevelCompleteWindow::~GUILevelCompleteWindow() {
    if (guiManager) {
        for (GUIWindow* w : {goalText, bonusText, barText, barWindow}) {
            if (w) {
                guiManager->DestroyWindow(w);
            }
        }
    }
}

void GUILevelCompleteWindow::UseOwnFrame(GUIWindow* parent) {
    // The window keeps the big window's behaviour (sounds, fades) with a frame of its own.
    const Model& own = MenuModel("level_complete\\frame.mlf");
    // The old frame control is dropped from controls. The new one, parented to the given parent
    // rather than to the frame, takes its place as frameControl.
    GUIControl* big = frameControl;
    frameControl = nullptr;
    GUIControl* mine = AddControl(std::make_unique<GUIControl>(guiManager, GUIControl::Picture, own,
                                                               own, nullptr, nullptr, parent));
    controls.erase(std::remove(controls.begin(), controls.end(), big), controls.end());
    frameControl = mine;
}

void GUILevelCompleteWindow::Show() {
    GUILevelCompleteWindowBase::Show();
    // All three stay 0 without a level manager, and weight stays 0 for a level with no record.
    int total = 0, upTo = 0, weight = 0;
    lastOfStage = false;
    if (levels) {
        total = levels->GetStageWeight(stage);
        upTo = levels->GetStageWeightUpTo(stage, level);
        if (const LevelRecord* record = levels->GetLevelRecord(stage, level)) {
            weight = record->progressWeight;
        }
        lastOfStage = levels->IsLastOfStage(stage, level);
    }
    // The last level of a stage finishes the stage: the window names it.
    SetTitle(lastOfStage ? StageNameKey(stage) : "LEVEL_COMPLETE_TITLE");
    count.Start(total, upTo, weight, scorePotential, relaxMode);
    // For stage 1, A shows frame 2 and B shows frame 3.
    for (auto [picture, frame] :
         {std::pair{pictureA, 2 * int(stage)}, std::pair{pictureB, 2 * int(stage) + 1}}) {
        // Frames beyond the picture's last are clamped by ShowFrame.
        if (Model* m = picture->GetMainWindow()->GetModel()) {
            GUIWindow::ShowFrame(*m, frame);
        }
    }
    closing = false;
    paid = false;
    RequestShow(true);
}

void GUILevelCompleteWindow::Hide() {
    GUIMenuScreen::Hide();
    Loop(kChargeManaSound, false, manaLoop);
    Loop(kChargeScoreSound, false, scoreLoop);
}

// Plays or stops the sound only when the wanted state differs from the flag, so calling this every
// frame with the same value starts the sound once. The flag follows the wanted state even without
// a sound bank.
void GUILevelCompleteWindow::Loop(int sound, bool on, bool& playing) {
    if (on == playing) {
        return;
    }
    playing = on;
    if (soundBank) {
        if (on) {
            soundBank->Play(sound);
        } else {
            soundBank->Stop(sound);
        }
    }
}

// Points first use up prepaid, and only the remainder goes to the profile. With prepaid 50, paying
// 80 adds 30 and leaves prepaid at 0, while paying 30 adds nothing and leaves 20. Negative points
// add nothing.
void GUILevelCompleteWindow::Pay(int points) {
    const int covered = std::clamp(points, 0, prepaid);
    prepaid -= covered;
    points -= covered;
    if (points <= 0) {
        return;
    }
    // paid is set only when a profile actually received points, and that decides whether Close
    // saves.
    if (GameFramework::ProfileBase* profile = profiles ? profiles->GetCurrentProfile() : nullptr) {
        profile->totalScore += points;
        paid = true;
    }
}

void GUILevelCompleteWindow::Close() {
    closing = true;
    // Finish ends the count at once, and any bonus it still had to add is paid here.
    const LevelCompleteCount::Step step = count.Finish();
    Pay(step.bonusAdded);
    Loop(kChargeManaSound, false, manaLoop);
    Loop(kChargeScoreSound, false, scoreLoop);
    prepaid = 0;
    // The bonus is part of the total from now on, even if the program ends here.
    if (paid && profiles && profiles->GetCurrentProfile()) {
        profiles->GetCurrentProfile()->Save();
    }
    HideMenu();
    // After a stage's last level, onStageReveal (when set) takes over from the menu background.
    if (lastOfStage && onStageReveal) {
        onStageReveal();
    } else if (manager && manager->background) {
        manager->background->ShowBackground();
    }
}

std::u16string GUILevelCompleteWindow::GetManaCaption() const {
    // The LEVEL_COMPLETE_STAGE_MANA text followed by the counted and total mana, such as (12 /
    // 30).
    return Text("LEVEL_COMPLETE_STAGE_MANA") + u" (" + Number(count.GetManaCounted()) + u" / " +
           Number(count.GetManaTotal()) + u")";
}

std::u16string GUILevelCompleteWindow::GetBonusCaption() const {
    return Number(count.GetBonus());
}

void GUILevelCompleteWindow::ShowBar() {
    if (!barWindow) {
        return;
    }
    barWindow->SetVisible(alpha > 0.0001f);
    barWindow->SetColour(Color(1, 1, 1, alpha));
    if (Model* m = barWindow->GetModel(); m && m->animation) {
        // Frame 0 is the full bar, the last frame the empty one.
        const float last = float(std::max(m->animation->GetFrameCount(), 1u) - 1);
        m->animation->playing = false;
        m->animation->clock = (1.0f - count.GetBar()) * last;
        m->animation->Update(0.0f);
    }
}

void GUILevelCompleteWindow::Update() {
    const bool onScreen = BeginUpdate();
    // Checked first, so the result is reported on the frame the closing window disappears,
    // whatever BeginUpdate returned.
    if (closing && HasJustDisappeared()) {
        closing = false;
        result = lastOfStage ? WindowResult::ToUpgrade : WindowResult::Done;
        return;
    }
    if (!onScreen) {
        return;
    }
    const float dt = timerManager ? timerManager->GetFrameTime() : 0.0f;
    if (!closing) {
        // The count is told whether the menu is shown and fully faded in, alongside the frame
        // time.
        const bool fadedIn = IsMenuShown() && alpha >= 1.0f;
        const LevelCompleteCount::Step step = count.Update(dt, fadedIn);
        Loop(kChargeManaSound, step.barMoving, manaLoop);
        Loop(kChargeScoreSound, step.bonusRising, scoreLoop);
        Pay(step.bonusAdded);
    }

    // B fades away as the stage fills.
    GUIWindow* b = pictureB->GetMainWindow();
    // With the bar at 0.8 and alpha 1, B is at 0.2, so B's fade tracks the bar's fill.
    const float bAlpha = (1.0f - count.GetBar()) * alpha;
    b->SetColour(Color(1, 1, 1, bAlpha));
    b->SetVisible(bAlpha > 0.0001f);
    ShowBar();

    if (barText) {
        barText->AddText({0, 0}, TextColour(), kCentred, kBodyFont, GetManaCaption());
    }
    if (goalText) {
        goalText->AddTextKey({0, 0}, TextColour(), kCentred, kBodyFont,
                             lastOfStage ? StageLineKey(stage) : "LEVEL_COMPLETE_GOAL");
    }
    if (bonusText && count.IsBonusShown()) {
        Color c = TextColour();
        c.a *= count.GetBonusAlpha();
        bonusText->AddTextKey({0, 0}, c, kCentred, kBodyFont, "LEVEL_COMPLETE_ENERGY_BONUS");
        bonusText->AddText({0, -30}, c, TEXT_ALIGN_HCENTER, kCaptionFont, GetBonusCaption());
    }
    SetCaption(button, lastOfStage ? "LEVEL_COMPLETE_UPGRADE" : "CONTINUE");
    // Close is not called again while closing; the result waits until the window disappears.
    if (!closing && Interactive() && Clicked(button)) {
        Close();  // hiding plays "window_disappear"
    }
}

}  // namespace Dewdrop
