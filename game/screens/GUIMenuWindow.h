#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUIWindow.h"
#include "engine/render/Color.h"

namespace VarnelEngine {
class Config;
class Controls;
class Engine;
class GUIFontManager;
class GUIManager;
class GUITextManager;
class Model;
class TimerManager;
}  // namespace VarnelEngine

namespace GameFramework {
class SoundBank;
}  // namespace GameFramework

namespace Dewdrop {

class GameData;
class GUIControl;
class GUIMenuBackground;
class GUIMenuWindowManager;

// The shared presentation of every menu screen: a frame that plays its appear animation,
// controls built from layout models and texts queued every frame. A screen class derives
// from its GUI...WindowBase and from this; its Update clears the result, calls UpdateMenu()
// and does the rest only while IsFrameVisible(). Its Show calls RequestShow, its Hide
// HideMenu.
class GUIMenuWindow {
public:
    enum MenuKind : int { MainMenuFrame = 0, BigFrame = 1, SmallFrame = 2, StartGameFrame = 3 };
    // Which model set a button is built from.
    enum class ButtonSet { MainMenu, Big, Small };

    static constexpr int kAppearSound = 4;
    static constexpr int kDisappearSound = 5;
    static constexpr float kMainMenuFrameSpeed = 42;
    static constexpr float kFadeInRate = 4;
    static constexpr float kFadeOutRate = 8;
    static constexpr int kBodyFont = 2;
    static constexpr int kCaptionFont = 1;
    static constexpr int kCentred =
        VarnelEngine::TEXT_ALIGN_HCENTER | VarnelEngine::TEXT_ALIGN_VCENTER;

    // parent is the background's menu root; models is the game's preloaded model set.
    GUIMenuWindow(int menuKind, VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                  GameFramework::SoundBank* soundBank, const GameData* models,
                  GUIMenuWindowManager* manager);
    virtual ~GUIMenuWindow();

    GUIMenuWindow(const GUIMenuWindow&) = delete;
    GUIMenuWindow& operator=(const GUIMenuWindow&) = delete;

    int GetMenuKind() const { return menuKind; }
    // The window's own "shown": true from the moment it takes its turn until Hide.
    bool IsMenuShown() const { return menuShown; }
    bool IsShowRequested() const { return showRequested; }
    bool IsPanelRaised() const { return panelRaised; }
    // The frame window is on screen (appearing, shown or disappearing).
    bool IsFrameVisible() const;
    // Some control still plays its appear animation.
    bool IsAppearing() const;
    // True for the one update in which the window has fully disappeared and given the slot
    // back.
    bool HasJustDisappeared() const { return justDisappeared; }
    float GetAlpha() const { return alpha; }
    const std::u16string& GetTitle() const { return title; }
    // Looks the title up again (the language changed).
    void RefreshTitle() {
        if (!titleKey.empty()) {
            title = Text(titleKey);
        }
    }
    GUIControl* GetFrameControl() const { return frameControl; }
    VarnelEngine::GUIWindow* GetFrameWindow() const;
    const std::vector<GUIControl*>& GetControls() const { return controls; }

    // A model of the preloaded set by its name below "ui\menus\models\"
    // ("small_window\button_0.mlf"); a plain unit box stands in for one that is missing.
    const VarnelEngine::Model& MenuModel(const std::string& name);

protected:
    // The shared update, once per frame.
    void UpdateMenu();
    // Asks to appear once the slot (and over a level, the title panel) is free.
    void RequestShow(bool overLevel = false);
    // Starts to disappear; kinds 1 to 3 play "window_disappear".
    void HideMenu();
    // Asks for the title panel to go down once this window has disappeared.
    void ReleasePanel() { releasePanel = true; }

    void SetTitle(const std::string& key);
    void SetTitleText(const std::u16string& text) {
        titleKey.clear();
        title = text;
    }

    // Takes ownership; the control appears, fades and disappears with the window.
    GUIControl* AddControl(std::unique_ptr<GUIControl> control);
    // A button (kind 1) at the placement model (name below "ui\menus\models\") with a caption
    // key drawn centred in font 1. An empty key leaves the caption to the caller.
    GUIControl* CreateButton(const std::string& placement, const std::string& captionKey,
                             ButtonSet set = ButtonSet::Big);
    GUIControl* CreateSmallSlotButton(int slot, const std::string& captionKey);
    GUIControl* CreateBigSlotButton(int slot, const std::string& captionKey);
    // The name edit box (kind 5) at "small_window\edit.mlf".
    GUIControl* CreateNameEditBox();
    // Changes a button's caption (key or, with an empty key, literal text) and font.
    void SetCaption(GUIControl* button, const std::string& key, int keyIndex = -1);
    void SetCaptionText(GUIControl* button, const std::u16string& text);
    void SetCaptionFont(GUIControl* button, int fontId);

    // Texts for this frame on the frame window, in the window's colour.
    // A body line: the key centred horizontally in font 2 at (0, y).
    void QueueBodyLine(const std::string& key, float y, int keyIndex = -1);
    void QueueBodyText(const std::u16string& text, float y, int fontId = kBodyFont);
    void QueueText(VarnelEngine::GUIWindow* window, VarnelEngine::GUIPoint offset, int alignment,
                   int fontId, const std::u16string& text) const;
    void QueueTextKey(VarnelEngine::GUIWindow* window, VarnelEngine::GUIPoint offset, int alignment,
                      int fontId, const std::string& key, int keyIndex = -1) const;
    VarnelEngine::Color TextColour() const { return {colour.r, colour.g, colour.b, alpha}; }
    std::u16string Text(const std::string& key, int index = -1) const;

    // "ENTER" went down in this frame.
    bool EnterPressed() const;
    // For the keyboard's and controllers' focus ring while the window is shown: back is
    // pressed by "ESCAPE" or B (what the window's cancel, back or close does), preferred
    // takes the focus first. Either may be null.
    void SetFocusButtons(GUIControl* back, GUIControl* preferred = nullptr) {
        focusBack = back;
        focusPreferred = preferred;
    }
    // True when button was clicked in this frame's GUI update.
    static bool Clicked(const GUIControl* button);

    VarnelEngine::Engine* engine;
    VarnelEngine::TimerManager* timerManager;
    VarnelEngine::Config* config;
    VarnelEngine::Controls* inputControls;
    VarnelEngine::GUIManager* guiManager;
    VarnelEngine::GUIFontManager* fontManager;
    VarnelEngine::GUITextManager* textManager;
    GameFramework::SoundBank* soundBank;
    const GameData* models;
    GUIMenuWindowManager* manager;
    int menuKind;
    GUIControl* frameControl = nullptr;
    bool showRequested = false;
    bool overLevel = false;
    bool menuShown = false;
    VarnelEngine::Color colour{1, 1, 1, 1};
    float alpha = 0;
    std::u16string title;
    std::string titleKey;
    // The frame first.
    std::vector<GUIControl*> controls;
    bool panelRaised = false;
    bool releasePanel = false;
    // The texts and pictures arrive with the frame instead of fading in after it.
    bool contentWithFrame = false;

private:
    void UpdateFocusScope();
    GUIControl* focusBack = nullptr;
    GUIControl* focusPreferred = nullptr;
    struct Caption {
        GUIControl* button;
        std::string key;
        int keyIndex;
        std::u16string text;
        int fontId;
    };
    Caption* FindCaption(const GUIControl* button);
    GUIMenuBackground* Background() const;
    void PlaySound(int id) const;
    float FrameTint() const;
    bool FrameDisappearDone() const;

    std::vector<std::unique_ptr<GUIControl>> owned;
    std::vector<Caption> captions;
    std::vector<std::unique_ptr<VarnelEngine::Model>> standIns;
    // Between taking the slot and giving it back.
    bool holdsSlot = false;
    bool disappearing = false;
    bool justDisappeared = false;
};

}  // namespace Dewdrop
