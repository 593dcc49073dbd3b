#include "game/screens/GUIUpgradeWindow.h"

#include <algorithm>

#include "engine/config/Controls.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/Model.h"
#include "game/screens/GUILevelCompleteWindow.h"
#include "game/screens/GUIMenuBackground.h"
#include "game/screens/GUIMenuWindowManager.h"

namespace Dewdrop {

using namespace VarnelEngine;
using GameFramework::WindowResult;

GUIUpgradeWindow::GUIUpgradeWindow(GUIWindow* parent, Engine* engine, GUIMenuWindowManager* manager)
    : engine(engine), manager(manager) {
    if (engine && engine->guiManager) {
        layer = engine->guiManager->CreateWindow(WINDOW_LAYER_FRONT, {0, 0}, {800, 600}, parent);
        frame =
            engine->guiManager->CreateWindow(WINDOW_COLOURED, {0, 0}, {1, 1}, kFrameModel, layer);
        picture = engine->guiManager->CreateWindow(WINDOW_COLOURED, kPictureAt, kPictureScale,
                                                   kPictureModel, layer);
        frame->SetOrder(1);
        picture->SetOrder(2);
        ShowPlace(0);
    }
}

GUIUpgradeWindow::~GUIUpgradeWindow() {
    if (layer && engine && engine->guiManager) {
        engine->guiManager->DestroyWindow(picture);
        engine->guiManager->DestroyWindow(frame);
        engine->guiManager->DestroyWindow(layer);
    }
}

void GUIUpgradeWindow::Open(GameFramework::UpgradeOrigin value) {
    GUIUpgradeWindowBase::Open(value);
    waiting = true;
    closing = false;
    left = false;
    time = 0;
    shownTime = 0;
    hintAlpha = 0;
    ShowPlace(0);
}

void GUIUpgradeWindow::ShowPlace(float alpha) {
    pictureAlpha = alpha;
    for (GUIWindow* w : {frame, picture}) {
        if (w) {
            w->SetColour(Color(1, 1, 1, alpha));
            w->SetVisible(alpha > 0.0001f);
        }
    }
    // The picture sheet holds the restored place of stage s in frame 2 s.
    if (Model* m = picture ? picture->GetModel() : nullptr) {
        GUIWindow::ShowFrame(*m, 2 * std::max(stage, 0));
    }
}

void GUIUpgradeWindow::Hide() {
    GUIUpgradeWindowBase::Hide();
    waiting = false;
    if (up && !closing) {
        Finish();
    }
    Leave();
}

void GUIUpgradeWindow::Leave() {
    if (left) {
        return;
    }
    left = true;
    if (onLeave) {
        onLeave();
    }
}

void GUIUpgradeWindow::Finish() {
    up = false;
    closing = false;
    ShowPlace(0);
    if (layer) {
        layer->SetVisible(false);
    }
    if (manager) {
        manager->slotFree = true;
    }
}

void GUIUpgradeWindow::Update() {
    result = WindowResult::None;
    const float dt = engine && engine->timerManager ? engine->timerManager->GetFrameTime() : 0.0f;
    // Like the menu windows, it waits until the window before it has gone.
    if (waiting && (!manager || manager->slotFree)) {
        waiting = false;
        up = true;
        if (manager) {
            manager->slotFree = false;
        }
        if (layer) {
            layer->SetVisible(true);
        }
        // After a level the place comes back over the level screen; the reveal of the new
        // stage armed by the level complete window plays once it has faded in.
        if (origin == GameFramework::UpgradeOrigin::AfterLevel && manager && manager->background) {
            manager->background->ShowBackground();
        }
        // After a stage the title panel names it instead of keeping the last window's title.
        // Opened from the main menu, the place is the menu's own scenery: nothing to add.
        if (AfterStage() && manager && manager->background && engine->guiManager &&
            engine->guiManager->GetTextManager()) {
            manager->background->PrintTitle(engine->guiManager->GetTextManager()->GetText(
                GUILevelCompleteWindow::StageNameKey(unsigned(std::max(stage, 0)))));
        }
    }
    if (!up) {
        return;
    }
    shownTime += dt;
    if (!closing) {
        ShowPlace(AfterStage() ? std::min(shownTime / kFadeTime, 1.0f) : 0.0f);
        if (!isCharacterSpeaking || !isCharacterSpeaking()) {
            time += dt;
        }
        hintAlpha = std::clamp(time - kHintDelay, 0.0f, 1.0f);
        const bool click = engine && engine->controls && engine->controls->WasKeyPressed("MOUSE1");
        if (click && time > kClickDelay) {
            closing = true;
            closeTime = 0;
            hintAtClose = hintAlpha;
            // The guide's line fades with the hint instead of running on over the next screen.
            Leave();
        }
    } else {
        closeTime += dt;
        // The hint fades out from where it was.
        hintAlpha = std::min(hintAtClose, std::clamp(1.0f - 1.5f * closeTime, 0.0f, 1.0f));
        ShowPlace(std::min(pictureAlpha, std::clamp(1.0f - 1.5f * closeTime, 0.0f, 1.0f)));
        if (hintAlpha < 0.0001f) {
            Finish();
            result = origin == GameFramework::UpgradeOrigin::MainMenu
                         ? WindowResult::ToMainMenu
                         : WindowResult::ToStageComplete;
            return;
        }
    }
    if (layer && hintAlpha > 0.0001f) {
        layer->AddTextKey({0, kHintY}, Color(1, 1, 1, hintAlpha), TEXT_ALIGN_HCENTER, 2,
                          "HIT_MOUSE_BUTTON_TO_CONTINUE");
    }
}

}  // namespace Dewdrop
