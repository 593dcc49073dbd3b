/*
 * Moves a keyboard or controller focus through the enabled, visible buttons below one root window.
 * On each update, Order sorts them into reading order, and Step wraps an index through that order.
 * Update applies one frame of input, sets the focused flag on at most one button and returns a
 * button to press. SetScope, ReleaseScope and Forget stop the root, back, preferred and focused
 * pointers from naming windows that are gone or out of scope.
 */
#include "engine/gui/GUIFocusRing.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GUIButton.h"

namespace VarnelEngine {

namespace {
// The chain starts at the window itself, so a button equal to root counts as below it.
bool IsBelow(const GUIWindow* window, const GUIWindow* root) {
    for (const GUIWindow* w = window; w; w = w->GetParent()) {
        if (w == root) {
            return true;
        }
    }
    return false;
}

GUIPoint Centre(const GUIButton* button) {
    const GUIRect r = button->GetClickArea();
    return {r.x + r.width / 2, r.y + r.height / 2};
}
}  // namespace

std::vector<GUIButton*> GUIFocusRing::Order(const GUIWindow* root,
                                            const std::vector<GUIButton*>& buttons) {
    std::vector<GUIButton*> result;
    if (!root) {
        return result;
    }
    for (GUIButton* b : buttons) {
        if (b && b->IsEffectivelyVisible() && b->GetButtonState() != GUIButton::Disabled &&
            IsBelow(b, root)) {
            result.push_back(b);
        }
    }
    // GUI y grows upwards: the top row has the largest y.
    std::stable_sort(result.begin(), result.end(), [](const GUIButton* a, const GUIButton* b) {
        return Centre(a).y > Centre(b).y;
    });
    // A row is a run of buttons whose neighbouring centres differ in y by at most kRowTolerance,
    // so a run can reach further than the tolerance from its first button. Each run is then sorted
    // left to right.
    for (std::size_t first = 0; first < result.size();) {
        std::size_t end = first + 1;
        while (end < result.size() &&
               Centre(result[end - 1]).y - Centre(result[end]).y <= kRowTolerance) {
            ++end;
        }
        std::stable_sort(
            result.begin() + long(first), result.begin() + long(end),
            [](const GUIButton* a, const GUIButton* b) { return Centre(a).x < Centre(b).x; });
        first = end;
    }
    return result;
}

int GUIFocusRing::Step(int index, int count, NavStep step) {
    // When there are buttons but the index is negative, the first button is chosen; when there are
    // no buttons the result is -1.
    if (count <= 0 || index < 0) {
        return count > 0 ? 0 : -1;
    }
    switch (step) {
        case NavStep::Up:
        case NavStep::Left:
            // Adding count before subtracting keeps the result non-negative: moving up from index
            // 0 of 4 gives 3.
            return (index + count - 1) % count;
        case NavStep::Down:
        case NavStep::Right:
            return (index + 1) % count;
        case NavStep::None:
            break;
    }
    return index % count;
}

void GUIFocusRing::SetScope(GUIWindow* newRoot, GUIButton* newBack, GUIButton* newPreferred) {
    // Back and preferred are replaced on every call, but the focus survives while the root stays
    // the same.
    if (newRoot != root) {
        focused = nullptr;  // a new window starts at its preferred button
        steered = false;
    }
    root = newRoot;
    back = newBack;
    preferred = newPreferred;
}

void GUIFocusRing::ReleaseScope(const GUIWindow* oldRoot) {
    if (root && root == oldRoot) {
        root = nullptr;
        back = nullptr;
        preferred = nullptr;
        focused = nullptr;
        steered = false;
    }
}

void GUIFocusRing::Forget(const GUIWindow* window) {
    if (!window) {
        return;
    }
    // Clears every pointer that names window; if it is the root, the rest of the scope is cleared
    // too.
    if (window == root) {
        ReleaseScope(root);
    }
    if (window == back) {
        back = nullptr;
    }
    if (window == preferred) {
        preferred = nullptr;
    }
    if (window == focused) {
        focused = nullptr;
    }
}

GUIButton* GUIFocusRing::Update(const std::vector<GUIButton*>& buttons, const Input& input) {
    const std::vector<GUIButton*> order = Order(root, buttons);
    // Every button's flag is cleared first, so only the focused button can show the ring.
    for (GUIButton* b : buttons) {
        if (b) {
            b->focused = false;
        }
    }
    if (input.mouseMoved) {
        shown = false;
    }
    if (order.empty()) {
        focused = nullptr;
        return nullptr;
    }
    auto at = std::find(order.begin(), order.end(), focused);
    auto p = std::find(order.begin(), order.end(), preferred);
    // The focused button went away or was disabled: start again at the preferred one. Until
    // the player steers, the focus also moves there once it is enabled (an OK button that
    // waits for a name).
    if (at == order.end() || (!steered && p != order.end())) {
        at = p != order.end() ? p : order.begin();
    }
    int index = int(at - order.begin());
    GUIButton* press = nullptr;
    const bool acted = input.step != NavStep::None || input.accept || input.back;
    // Back works even while the ring is hidden, but only when the back button is in the order.
    if (input.back && back && std::find(order.begin(), order.end(), back) != order.end()) {
        press = back;
    } else if (shown && input.step != NavStep::None) {
        index = Step(index, int(order.size()), input.step);
        steered = true;
    } else if (shown && input.accept) {
        press = order[std::size_t(index)];
    }
    // The first key or button only brings the ring up where it rests.
    if (acted) {
        shown = true;
    }
    // The focus is kept even while the ring is hidden, so the ring reappears where it rested.
    focused = order[std::size_t(index)];
    if (shown) {
        focused->focused = true;
    }
    return press;
}

}  // namespace VarnelEngine
