#pragma once

#include "engine/gui/GUIWindow.h"
#include "game/MapFile.h"

namespace VarnelEngine {
class GUIButton;
class GUIManager;
class Model;
}  // namespace VarnelEngine

namespace Dewdrop {

// One mark of the stage map: its model (the state is the animation frame shown), a copy of
// it as a shadow, and a button over the model's box.
class GUIMapElement {
public:
    enum State : int { Ahead = 0, Finished = 1, Hovered = 2, Current = 3, Hidden = 4 };
    static constexpr int kShadowFrame = 5;
    static constexpr float kShadowX = 2;
    static constexpr float kShadowY = -2;

    // currentLook: the look of a path mark while it is the current level (may be null).
    GUIMapElement(VarnelEngine::GUIManager* guiManager, const MapMarkRecord& record,
                  const VarnelEngine::Model& look, const VarnelEngine::Model* currentLook,
                  VarnelEngine::GUIWindow* parent);
    virtual ~GUIMapElement();

    GUIMapElement(const GUIMapElement&) = delete;
    GUIMapElement& operator=(const GUIMapElement&) = delete;

    void SetState(int value);
    int GetState() const { return state; }
    void SetEnabled(bool value);
    bool IsEnabled() const { return enabled; }
    void SetAlpha(float value);
    float GetAlpha() const { return alpha; }
    // Per frame after the GUI update: the hover mark follows the mouse over an enabled mark.
    void Update();
    // The mark's button was clicked in this frame (only while enabled).
    bool IsClicked() const;
    // The animation frame the mark shows.
    int GetShownFrame() const;

    std::uint32_t GetKind() const { return record.kind; }
    unsigned GetStage() const { return record.stage; }
    unsigned GetLevel() const { return record.level; }
    bool IsHovered() const { return hovered; }
    VarnelEngine::GUIButton* GetButton() const { return button; }
    VarnelEngine::GUIWindow* GetModelWindow() const;
    VarnelEngine::GUIWindow* GetShadowWindow() const;

private:
    struct Look {
        VarnelEngine::GUIWindow* model = nullptr;
        VarnelEngine::GUIWindow* shadow = nullptr;
    };
    Look MakeLook(const VarnelEngine::Model& model, VarnelEngine::GUIWindow* parent) const;
    const Look& ShownLook() const;
    void Refresh();

    VarnelEngine::GUIManager* guiManager;
    MapMarkRecord record;
    Look looks[2];
    VarnelEngine::GUIButton* button = nullptr;
    int state = Ahead;
    bool hovered = false;
    bool enabled = true;
    float alpha = 1.0f;
};

}  // namespace Dewdrop
