#include "game/GUIControl.h"

#include "engine/gui/GUIManager.h"
#include "engine/render/Model.h"

namespace Dewdrop {

using namespace VarnelEngine;

namespace {

GUIPoint BoxMin(const Model& m) {
    return {m.box.localMin.x, m.box.localMin.y};
}

}  // namespace

GUIRect GUIControl::BoxRect(const Model& m) {
    return {m.box.localMin.x, m.box.localMin.y, m.box.localMax.x - m.box.localMin.x,
            m.box.localMax.y - m.box.localMin.y};
}

GUIControl::GUIControl(GUIManager* guiManager, int kind, const Model& placement,
                       const Model& control, const Model* selectionArea, const Model* textArea,
                       GUIWindow* parent, const Model* mainMenuButton, float nameMaxTextWidth)
    : guiManager(guiManager), kind(kind) {
    bool animated = control.GetFrameCount() >= 2;
    unsigned flags = animated ? 0u : unsigned(WINDOW_COLOURED);
    switch (kind) {
        case Button:
            button = guiManager->CreateButton(flags, {0, 0}, {1, 1}, &control, parent);
            mainWindow = button;
            break;
        case CheckBox:
            checkBox = guiManager->CreateCheckBox({0, 0}, {1, 1}, &control, parent);
            mainWindow = checkBox;
            break;
        case NameEditBox:
            editBox = guiManager->CreateEditBox(WINDOW_VISIBLE | WINDOW_COLOURED, {0, 0}, {1, 1},
                                                &control, 6, Color(1, 1, 1, 1), {28, 4}, 20,
                                                nameMaxTextWidth, 300, parent);
            editBox->SetMeasureFont(1);
            mainWindow = editBox;
            break;
        default:  // pictures; scroll bars are assembled by their screens
            mainWindow = guiManager->CreateWindow(flags, {0, 0}, {1, 1}, control, parent);
            if (animated && mainWindow->GetModel() && mainWindow->GetModel()->animation) {
                AnimationControl& a = *mainWindow->GetModel()->animation;
                a.clock = float(a.GetFrameCount()) - 1 - 0.0001f;
                a.Update(0.0f);
            }
            break;
    }
    GUIPoint placementMin = BoxMin(placement), controlMin = BoxMin(control);
    bool placementAnimated = placement.GetFrameCount() > 1;
    if (placementAnimated && (kind == Picture || kind == Button || kind == CheckBox)) {
        appearWindow = kind == Picture
                           ? mainWindow
                           : guiManager->CreateWindow(0, {0, 0}, {1, 1}, placement, parent);
        if (Model* m = appearWindow->GetModel(); m && m->animation) {
            int last = int(m->GetFrameCount()) - 1;
            m->animation->AddRange(0, 0, last);
            m->animation->AddRange(1, last, 0);
            m->animation->speed = kAnimationSpeed;
            m->animation->looping = false;
        }
    } else {
        mainWindow->position = {placementMin.x - controlMin.x, placementMin.y - controlMin.y};
    }
    if (selectionArea) {
        mainWindow->hasSelectionArea = true;
        mainWindow->selectionArea = BoxRect(*selectionArea);
    } else if (kind == CheckBox || kind == Button) {
        // Without its own area a control is clicked on its model's box, never on a 1 × 1 square.
        mainWindow->hasSelectionArea = true;
        mainWindow->selectionArea = BoxRect(control);
    }
    if (textArea) {
        mainWindow->hasTextArea = true;
        mainWindow->textArea = BoxRect(*textArea);
    }
    origin = controlMin;
    if (mainMenuButton) {
        mainMenuButtonMin = BoxMin(*mainMenuButton);
        followsMainMenuButton = &control == mainMenuButton || control.name == mainMenuButton->name;
    }
}

GUIControl::~GUIControl() {
    if (appearWindow && appearWindow != mainWindow) {
        guiManager->DestroyWindow(appearWindow);
    }
    Destroy(mainWindow);
}

void GUIControl::Destroy(GUIWindow* window) {
    if (button) {
        guiManager->RemoveButton(button);
    } else if (checkBox) {
        guiManager->RemoveCheckBox(checkBox);
    } else if (editBox) {
        guiManager->RemoveEditBox(editBox);
    } else if (window) {
        guiManager->DestroyWindow(window);
    }
}

void GUIControl::StartRange(int range) {
    Model* m = appearWindow ? appearWindow->GetModel() : nullptr;
    if (m && m->animation) {
        m->animation->currentRange = range;
        m->animation->clock = 0;
        m->animation->playing = true;
    }
}

bool GUIControl::RangeFinished(int range) const {
    Model* m = appearWindow ? appearWindow->GetModel() : nullptr;
    return !m || !m->animation || (m->animation->currentRange == range && !m->animation->playing);
}

void GUIControl::Update() {
    if (!appearWindow) {
        mainWindow->SetVisible(colour.a > 0.0001f);
        mainWindow->SetColour(colour);
        return;
    }
    Model* appearModel = appearWindow->GetModel();
    GUIPoint appearMin = appearModel
                             ? GUIPoint{appearModel->box.localMin.x, appearModel->box.localMin.y}
                             : GUIPoint{};
    if (appearWindow != mainWindow) {
        if (RangeFinished(0) && !(mainWindow->GetFlags() & WINDOW_VISIBLE) &&
            appearWindow->IsEffectivelyVisible()) {
            appearWindow->SetVisible(false);
            mainWindow->SetVisible(true);
            mainWindow->position = {appearMin.x - origin.x, appearMin.y - origin.y};
        }
        if (RangeFinished(1) && appearWindow->IsEffectivelyVisible() &&
            !(mainWindow->GetFlags() & WINDOW_VISIBLE)) {
            appearWindow->SetVisible(false);
        }
    }
    if (followsMainMenuButton) {
        mainWindow->position = {appearMin.x - mainMenuButtonMin.x,
                                appearMin.y - mainMenuButtonMin.y};
    }
}

void GUIControl::Appear() {
    if (!appearWindow) {
        mainWindow->SetVisible(true);
        return;
    }
    appearWindow->SetVisible(true);
    if (followsMainMenuButton) {
        mainWindow->SetVisible(true);
    }
    StartRange(0);
}

void GUIControl::Disappear() {
    if (!appearWindow) {
        mainWindow->SetVisible(false);
        return;
    }
    if (!followsMainMenuButton && appearWindow != mainWindow) {
        mainWindow->SetVisible(false);
    }
    appearWindow->SetVisible(true);
    StartRange(1);
}

}  // namespace Dewdrop
