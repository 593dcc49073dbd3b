#pragma once

#include "framework/GUILogosWindowBase.h"

namespace VarnelEngine {
class Engine;
class GUIWindow;
}  // namespace VarnelEngine

namespace Dewdrop {

// The first screen: the publisher's picture, when the content has one, held for 1.5 seconds
// and faded out over one more.
class GUILogosWindow : public GameFramework::GUILogosWindowBase {
public:
    static constexpr float kHoldSeconds = 1.5f;

    explicit GUILogosWindow(VarnelEngine::Engine* engine);
    ~GUILogosWindow() override;

    void Update() override;
    void Show() override;
    void Hide() override;

    VarnelEngine::GUIWindow* GetPicture() const { return picture; }

private:
    void DeletePicture();

    VarnelEngine::Engine* engine;
    VarnelEngine::GUIWindow* picture = nullptr;
    float time = 0;
};

}  // namespace Dewdrop
