/*
 * Builds a menu control from layout models: the placement model's box decides where it sits, the
 * control model is what is drawn, and optional models give its click and text areas. Scroll bars
 * are put together from a family of models named after the track; other kinds become a button, a
 * check box, a name edit box or a plain picture window. When the placement model is animated, an
 * appear window plays range 0 forward on Appear and range 1 backward on Disappear. Update, called
 * each frame, then switches visibility between the appear window and the main window as those
 * ranges finish, and applies the colour.
 */
#include "game/GUIControl.h"

#include "engine/gui/GUIManager.h"
#include "engine/render/Model.h"
#include "game/GameData.h"

namespace Dewdrop {

using namespace VarnelEngine;

namespace {

GUIPoint BoxMin(const Model& m) {
    return {m.box.localMin.x, m.box.localMin.y};
}

}  // namespace

// The rect is the box's minimum corner plus its extent; for example, min (10,20) and max (50,35)
// give {10, 20, 40, 15}.
GUIRect GUIControl::BoxRect(const Model& m) {
    return {m.box.localMin.x, m.box.localMin.y, m.box.localMax.x - m.box.localMin.x,
            m.box.localMax.y - m.box.localMin.y};
}

// The track name picks the family, for example scroll_v_toddler.mlf for a vertical thumb; the
// arrow models are shared by both orientations.
GUIControl::ScrollModels GUIControl::ScrollModelsFrom(const GameData& data, bool vertical) {
    const std::string base = "models\\controls\\";
    const std::string bar = base + (vertical ? "scroll_v" : "scroll_h");
    ScrollModels m;
    m.track = data.GetMenuModel(bar + ".mlf");
    m.thumb = data.GetMenuModel(bar + "_toddler.mlf");
    m.thumbMin = data.GetMenuModel(bar + "_toddler_min.mlf");
    m.thumbMax = data.GetMenuModel(bar + "_toddler_max.mlf");
    m.increaseMarker = data.GetMenuModel(bar + "_button_increase.mlf");
    m.decreaseMarker = data.GetMenuModel(bar + "_button_decrease.mlf");
    m.arrowLeft = data.GetMenuModel(base + "button_arrow_left.mlf");
    m.arrowRight = data.GetMenuModel(base + "button_arrow_right.mlf");
    m.arrowUp = data.GetMenuModel(base + "button_arrow_up.mlf");
    m.arrowDown = data.GetMenuModel(base + "button_arrow_down.mlf");
    return m;
}

GUIControl::GUIControl(GUIManager* guiManager, int kind, const Model& placement,
                       const ScrollModels& m, GUIWindow* parent)
    : guiManager(guiManager), kind(kind) {
    bool vertical = kind == VerticalScroll;
    GUIRect track = m.track ? BoxRect(*m.track) : GUIRect{};
    GUIRect toddler = m.thumb ? BoxRect(*m.thumb) : GUIRect{};
    // The thumb travels from the minimum corner of the thumbMin model to the maximum corner of the
    // thumbMax model, and the thumb's own box stands in for either one that is missing.
    GUIPoint travelStart = m.thumbMin ? BoxMin(*m.thumbMin) : GUIPoint{toddler.x, toddler.y};
    GUIPoint travelEnd = m.thumbMax
                             ? GUIPoint{m.thumbMax->box.localMax.x, m.thumbMax->box.localMax.y}
                             : GUIPoint{toddler.x + toddler.width, toddler.y + toddler.height};
    // The scroll range is measured as offsets from where the thumb is modelled. With the thumb at
    // x 100, width 20, and travel 90..210, trackMin.x is -10 and trackMax.x is 210-100-20 = 90,
    // the point where the thumb's far edge meets the travel's end.
    GUIPoint trackMin{travelStart.x - toddler.x, travelStart.y - toddler.y};
    GUIPoint trackMax = trackMin;
    if (vertical) {
        trackMax.y = travelEnd.y - toddler.y - toddler.height;
    } else {
        trackMax.x = travelEnd.x - toddler.x - toddler.width;
    }
    scroll = guiManager->CreateScroll({0, 0}, {track.width, track.height}, m.track, vertical,
                                      trackMin, trackMax, parent);
    scroll->drawModel = false;
    mainWindow = scroll;
    // The track is clicked where it is drawn.
    scroll->hasSelectionArea = true;
    scroll->selectionArea = track;

    if (m.thumb) {
        GUIButton* thumb = scroll->CreateThumb({1, 1}, *m.thumb);
        // A press anywhere on the travel grabs the thumb.
        thumb->hasSelectionArea = true;
        thumb->selectionArea = {toddler.x, toddler.y, travelEnd.x - travelStart.x,
                                travelEnd.y - travelStart.y};
        // The toddler is drawn where it is modelled; held by its centre it stays under the
        // cursor while dragged.
        scroll->hasGrabOffset = true;
        scroll->grabOffset = {toddler.x + toddler.width * 0.5f, toddler.y + toddler.height * 0.5f};
    }
    // The arrow is moved by the difference between the marker's and the arrow's minimum corners,
    // so it is drawn on the marker. It is clicked on its own box, and nothing is made if either
    // model is missing.
    auto stepButton = [&](bool increases, const Model* marker, const Model* arrow) {
        if (!marker || !arrow) {
            return;
        }
        GUIPoint at{marker->box.localMin.x - arrow->box.localMin.x,
                    marker->box.localMin.y - arrow->box.localMin.y};
        GUIButton* b = increases ? scroll->SetIncreaseButton(at, {1, 1}, arrow)
                                 : scroll->SetDecreaseButton(at, {1, 1}, arrow);
        b->hasSelectionArea = true;
        b->selectionArea = BoxRect(*arrow);
    };
    if (vertical) {
        // A list scrolls down as the value grows.
        stepButton(true, m.decreaseMarker, m.arrowDown);
        stepButton(false, m.increaseMarker, m.arrowUp);
    } else {
        stepButton(false, m.decreaseMarker, m.arrowLeft);
        stepButton(true, m.increaseMarker, m.arrowRight);
    }

    GUIPoint placementMin = BoxMin(placement);
    // The scroll is placed so the track's minimum corner lands on the placement's minimum corner,
    // and its model's world matrix is set right away from the resulting absolute position.
    scroll->position = {placementMin.x - track.x, placementMin.y - track.y};
    if (Model* model = scroll->GetModel()) {
        GUIPoint a = scroll->GetAbsolutePosition();
        model->world = Matrix4::Translation({a.x, a.y, 0});
    }
    origin = {track.x, track.y};
}

GUIControl::GUIControl(GUIManager* guiManager, int kind, const Model& placement,
                       const Model& control, const Model* selectionArea, const Model* textArea,
                       GUIWindow* parent, const Model* mainMenuButton, float nameMaxTextWidth)
    : guiManager(guiManager), kind(kind) {
    // Single-frame control models get WINDOW_COLOURED, and animated ones are created without it.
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
                // The clock is set just below the last frame index and advanced by zero time, so
                // an animated picture shows its final frame without playing.
                a.clock = float(a.GetFrameCount()) - 1 - 0.0001f;
                a.Update(0.0f);
            }
            break;
    }
    GUIPoint placementMin = BoxMin(placement), controlMin = BoxMin(control);
    bool placementAnimated = placement.GetFrameCount() > 1;
    // For an animated placement, a picture animates its own window, while a button or check box
    // gets a separate window holding the placement model. Range 0 runs from the first to the last
    // frame and range 1 back again, without looping, and the main window is positioned later by
    // Update.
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
        // A static control is shifted so its model's minimum corner lands on the placement's;
        // placement min (300,200) and control min (20,10) give position (280,190).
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
        // A control matches the main menu button by being the same model object or having the same
        // name, and Update then keeps it aligned to the appear model.
        followsMainMenuButton = &control == mainMenuButton || control.name == mainMenuButton->name;
    }
}

GUIControl::~GUIControl() {
    // A picture's appear window is its main window, so only a separate appear window is destroyed
    // here, and the main window is released through Destroy.
    if (appearWindow && appearWindow != mainWindow) {
        guiManager->DestroyWindow(appearWindow);
    }
    Destroy(mainWindow);
}

// Whichever typed control the constructor made is released through its own remover, and the window
// argument is used only for plain pictures.
void GUIControl::Destroy(GUIWindow* window) {
    if (scroll) {
        guiManager->RemoveScroll(scroll);
    } else if (button) {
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
    // With no model or animation, the range counts as finished, so controls without an animated
    // appear window never wait.
    return !m || !m->animation || (m->animation->currentRange == range && !m->animation->playing);
}

void GUIControl::Update() {
    if (hidden) {
        mainWindow->SetVisible(false);
        if (appearWindow) {
            appearWindow->SetVisible(false);
        }
        return;
    }
    // Without an appear window, visibility follows the colour's alpha, and an alpha of 0.0001 or
    // less hides the control.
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
        // When the appear animation has finished forward while the main window is still hidden,
        // the two swap once. The main window is placed at the appear model's minimum corner minus
        // origin, so the control lands where the animation ended.
        if (RangeFinished(0) && !(mainWindow->GetFlags() & WINDOW_VISIBLE) &&
            appearWindow->IsEffectivelyVisible()) {
            appearWindow->SetVisible(false);
            mainWindow->SetVisible(true);
            mainWindow->position = {appearMin.x - origin.x, appearMin.y - origin.y};
        }
        // After the backward range ends with the main window already hidden, the appear window is
        // hidden too, leaving the control fully gone.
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
    // A control that follows the main menu button is shown together with the appear window,
    // because Update moves it along with that window every frame.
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
    // On Disappear, the main window is hidden at once, unless it follows the menu button or is
    // itself the appear window, while the appear window plays backward.
    if (!followsMainMenuButton && appearWindow != mainWindow) {
        mainWindow->SetVisible(false);
    }
    appearWindow->SetVisible(true);
    StartRange(1);
}

}  // namespace Dewdrop
