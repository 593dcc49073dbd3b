#pragma once

#include "framework/WindowResult.h"

namespace Dewdrop {

// Stands in for a screen whose real window does not exist yet, so the flow still runs. It
// shows nothing; one that reportsDone finishes as soon as it is shown (the logos without a
// picture, a load with nothing to load).
template <typename Base, bool reportsDone = false>
class PlaceholderWindow final : public Base {
public:
    void Update() override {
        this->result = GameFramework::WindowResult::None;
        if (reportsDone && this->shown) {
            this->result = GameFramework::WindowResult::Done;
        }
    }
};

}  // namespace Dewdrop
