#pragma once

#include "engine/gui/GUIWindow.h"

namespace VarnelEngine {
class GUIButton;
class GUICheckBox;
class GUIEditBox;
class GUIManager;
class GUIScroll;
class Model;
class ModelManager;
}  // namespace VarnelEngine

namespace Dewdrop {

class GameData;

// One control of a menu screen, laid out from models: where it goes (placement), what it
// looks like (control), where it is clicked (selection area) and where its text goes (text
// area). Placement models with several frames give it an appear and a disappear animation.
class GUIControl {
public:
    enum Kind : int {
        Picture = 0,
        Button = 1,
        HorizontalScroll = 2,
        VerticalScroll = 3,
        CheckBox = 4,
        NameEditBox = 5
    };
    static constexpr float kAnimationSpeed = 32;

    // The models a scroll bar is assembled from; any may be null (that part is left out).
    struct ScrollModels {
        const VarnelEngine::Model* track = nullptr;
        const VarnelEngine::Model* thumb = nullptr;
        const VarnelEngine::Model* thumbMin = nullptr;
        const VarnelEngine::Model* thumbMax = nullptr;
        const VarnelEngine::Model* increaseMarker = nullptr;
        const VarnelEngine::Model* decreaseMarker = nullptr;
        const VarnelEngine::Model* arrowLeft = nullptr;
        const VarnelEngine::Model* arrowRight = nullptr;
        const VarnelEngine::Model* arrowUp = nullptr;
        const VarnelEngine::Model* arrowDown = nullptr;
    };
    // The preloaded set of the game's menu models for a horizontal or a vertical bar.
    static ScrollModels ScrollModelsFrom(const GameData& data, bool vertical);

    // selectionArea, textArea and mainMenuButton may be null. Scroll bars have their own
    // constructor.
    GUIControl(VarnelEngine::GUIManager* guiManager, int kind, const VarnelEngine::Model& placement,
               const VarnelEngine::Model& control, const VarnelEngine::Model* selectionArea,
               const VarnelEngine::Model* textArea, VarnelEngine::GUIWindow* parent,
               const VarnelEngine::Model* mainMenuButton = nullptr, float nameMaxTextWidth = 0);
    // A scroll bar (kind 2 horizontal, 3 vertical) at the placement model's place.
    GUIControl(VarnelEngine::GUIManager* guiManager, int kind, const VarnelEngine::Model& placement,
               const ScrollModels& models, VarnelEngine::GUIWindow* parent);
    virtual ~GUIControl();

    GUIControl(const GUIControl&) = delete;
    GUIControl& operator=(const GUIControl&) = delete;

    void Update();
    void Appear();
    void Disappear();

    int GetKind() const { return kind; }
    VarnelEngine::GUIWindow* GetMainWindow() const { return mainWindow; }
    VarnelEngine::GUIWindow* GetAppearWindow() const { return appearWindow; }
    VarnelEngine::GUIButton* GetButton() const { return button; }
    VarnelEngine::GUICheckBox* GetCheckBox() const { return checkBox; }
    VarnelEngine::GUIEditBox* GetEditBox() const { return editBox; }
    VarnelEngine::GUIScroll* GetScroll() const { return scroll; }
    // A control kept hidden whatever its colour (a scroll bar with nothing to scroll).
    void SetHidden(bool value) { hidden = value; }
    bool IsHidden() const { return hidden; }
    VarnelEngine::GUIPoint GetOrigin() const { return origin; }
    bool FollowsMainMenuButton() const { return followsMainMenuButton; }

    // A model's bounding box as a rectangle (minimum corner, twice the half-extents).
    static VarnelEngine::GUIRect BoxRect(const VarnelEngine::Model& model);

    VarnelEngine::Color colour{1, 1, 1, 1};

private:
    void StartRange(int range);
    bool RangeFinished(int range) const;
    void Destroy(VarnelEngine::GUIWindow* window);

    VarnelEngine::GUIManager* guiManager;
    int kind;
    VarnelEngine::GUIWindow* appearWindow = nullptr;
    VarnelEngine::GUIWindow* mainWindow = nullptr;
    VarnelEngine::GUIButton* button = nullptr;
    VarnelEngine::GUIScroll* scroll = nullptr;
    VarnelEngine::GUICheckBox* checkBox = nullptr;
    VarnelEngine::GUIEditBox* editBox = nullptr;
    VarnelEngine::GUIPoint origin;
    VarnelEngine::GUIPoint mainMenuButtonMin;
    bool followsMainMenuButton = false;
    bool hidden = false;
};

}  // namespace Dewdrop
