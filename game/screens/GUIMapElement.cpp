/*
 * One mark of the stage map, placed by the translation and scale in its record matrix. It creates
 * one or two looks, each a model window plus a shadow window, and an invisible button whose
 * selection area is the model's box scaled like the mark. The state, enabled flag, alpha and hover
 * flag are kept here. Every setter calls Refresh, which makes only the look for the current state
 * visible and sets its animation frame. Update must run each frame after the GUI update so hover
 * follows the mouse. The destructor removes the button and destroys every window created.
 */
#include "game/screens/GUIMapElement.h"

#include <algorithm>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/Model.h"
#include "game/GUIControl.h"

namespace Dewdrop {

using namespace VarnelEngine;

GUIMapElement::GUIMapElement(GUIManager* guiManager, const MapMarkRecord& record, const Model& look,
                             const Model* currentLook, GUIWindow* parent)
    : guiManager(guiManager), record(record) {
    looks[0] = MakeLook(look, parent);
    // A second look exists only for Path marks given a current look; otherwise looks[1] stays
    // empty and ShownLook falls back to looks[0].
    if (currentLook && record.kind == MapMarkRecord::Path) {
        looks[1] = MakeLook(*currentLook, parent);
    }
    // The button covers the model's box; it draws nothing itself.
    const GUIRect box = GUIControl::BoxRect(look);
    // The button sits at the matrix translation (elements 3 and 7) with size 1 × 1 and no model,
    // so hits come only from its selection area.
    button = guiManager->CreateButton(WINDOW_VISIBLE, {record.matrix[3], record.matrix[7]}, {1, 1},
                                      nullptr, parent);
    button->hasSelectionArea = true;
    // The box is scaled by the diagonal elements 0 and 5. A negative scale mirrors the mark and
    // gives a negative size, which is normalised below. Example: x -10, width 20, scale -1 gives x
    // 10, width -20, which becomes x -10, width 20.
    button->selectionArea = {box.x * record.matrix[0], box.y * record.matrix[5],
                             box.width * record.matrix[0], box.height * record.matrix[5]};
    if (button->selectionArea.width < 0) {
        button->selectionArea.x += button->selectionArea.width;
        button->selectionArea.width = -button->selectionArea.width;
    }
    if (button->selectionArea.height < 0) {
        button->selectionArea.y += button->selectionArea.height;
        button->selectionArea.height = -button->selectionArea.height;
    }
    // Order 3 puts the button above the shadow (order 1) and the model (order 2) made in MakeLook.
    button->SetOrder(3);
    // Applies the initial state Ahead and alpha 1 to the windows created above.
    Refresh();
}

GUIMapElement::~GUIMapElement() {
    guiManager->RemoveButton(button);
    // looks[1] may be empty, so each window is checked before it is destroyed.
    for (Look& l : looks) {
        if (l.model) {
            guiManager->DestroyWindow(l.model);
        }
        if (l.shadow) {
            guiManager->DestroyWindow(l.shadow);
        }
    }
}

GUIMapElement::Look GUIMapElement::MakeLook(const Model& model, GUIWindow* parent) const {
    // Marks are placed by the translation and scale of their matrix, centred on its origin.
    const GUIPoint at{record.matrix[3], record.matrix[7]};
    const GUIPoint scale{record.matrix[0], record.matrix[5]};
    Look l;
    // The shadow uses the same model and scale, offset by (kShadowX, kShadowY). Neither window is
    // created visible; Refresh decides that.
    l.shadow = guiManager->CreateWindow(WINDOW_COLOURED, {at.x + kShadowX, at.y + kShadowY}, scale,
                                        model, parent);
    l.shadow->SetOrder(1);
    l.model = guiManager->CreateWindow(WINDOW_COLOURED, at, scale, model, parent);
    l.model->SetOrder(2);
    if (Model* m = l.shadow->GetModel()) {
        // The shadow shows kShadowFrame once here. Refresh never changes its frame.
        GUIWindow::ShowFrame(*m, kShadowFrame);
    }
    return l;
}

const GUIMapElement::Look& GUIMapElement::ShownLook() const {
    // Current uses the second look only when one was created.
    return state == Current && looks[1].model ? looks[1] : looks[0];
}

GUIWindow* GUIMapElement::GetModelWindow() const {
    return ShownLook().model;
}

GUIWindow* GUIMapElement::GetShadowWindow() const {
    return ShownLook().shadow;
}

int GUIMapElement::GetShownFrame() const {
    // Hover replaces only Ahead and Finished. Example: hovered Finished shows frame 2, while
    // hovered Current still shows 3.
    if (hovered && (state == Ahead || state == Finished)) {
        return Hovered;
    }
    return state;
}

void GUIMapElement::SetState(int value) {
    // Out-of-range values are pinned: 7 becomes Hidden (4) and -1 becomes Ahead (0).
    state = std::clamp(value, int(Ahead), int(Hidden));
    Refresh();
}

void GUIMapElement::SetEnabled(bool value) {
    enabled = value;
    button->SetEnabled(value);
    // Disabling drops the hover at once, so the Refresh below does not keep showing the hovered
    // frame.
    if (!value) {
        hovered = false;
    }
    Refresh();
}

void GUIMapElement::SetAlpha(float value) {
    alpha = std::clamp(value, 0.0f, 1.0f);
    Refresh();
}

void GUIMapElement::Update() {
    // Hover is recomputed every frame, but Refresh runs only when it changes.
    const bool over = enabled && state != Hidden && button->IsMouseOver();
    if (over != hovered) {
        hovered = over;
        Refresh();
    }
}

bool GUIMapElement::IsClicked() const {
    return enabled && state != Hidden && button->clicked;
}

void GUIMapElement::Refresh() {
    const Look& shown = ShownLook();
    // A mark with alpha at or below 0.0001 is treated as hidden.
    const bool visible = state != Hidden && alpha > 0.0001f;
    for (const Look& l : looks) {
        if (!l.model) {
            continue;
        }
        // Only the shown look is made visible, but both looks get the alpha, so switching looks
        // keeps the same transparency.
        const bool on = visible && &l == &shown;
        l.model->SetVisible(on);
        l.shadow->SetVisible(on);
        l.model->SetColour(Color(1, 1, 1, alpha));
        l.shadow->SetColour(Color(1, 1, 1, alpha));
    }
    // Only the shown model's frame is set; the shadow keeps the frame from MakeLook.
    if (Model* m = shown.model->GetModel()) {
        GUIWindow::ShowFrame(*m, GetShownFrame());
    }
}

}  // namespace Dewdrop
