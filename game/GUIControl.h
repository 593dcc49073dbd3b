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

    // selectionArea, textArea and mainMenuButton may be null. Scroll bars are not built here.
    GUIControl(VarnelEngine::GUIManager* guiManager, int kind, const VarnelEngine::Model& placement,
               const VarnelEngine::Model& control, const VarnelEngine::Model* selectionArea,
               const VarnelEngine::Model* textArea, VarnelEngine::GUIWindow* parent,
               const VarnelEngine::Model* mainMenuButton = nullptr, float nameMaxTextWidth = 0);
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
};

}  // namespace Dewdrop
