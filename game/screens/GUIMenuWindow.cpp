/*
 * Shared presentation of a menu window: a frame control with child controls, appear and disappear
 * animations, a text fade, the title panel over a running level, the focus scope and button
 * captions. Windows take turns through manager->slotFree. RequestShow marks a request, and
 * UpdateMenu, called each frame by the screen, grants it when the slot is free. It then plays the
 * controls' appear animations and fades the text in. After HideMenu it fades the text out, plays
 * the disappear animations and frees the slot. Controls and fallback models are owned by this
 * window.
 */
#include "game/screens/GUIMenuWindow.h"

#include <algorithm>

#include "engine/config/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "framework/SoundBank.h"
#include "game/GUIControl.h"
#include "game/GameData.h"
#include "game/screens/GUIMenuBackground.h"
#include "game/screens/GUIMenuWindowManager.h"

namespace Dewdrop {

using namespace VarnelEngine;

namespace {

// Unknown kinds fall back to small_window. Example: MainMenuFrame loads main_menu\window.mlf and
// main_menu\window_area.mlf.
const char* FrameFolder(int menuKind) {
    switch (menuKind) {
        case GUIMenuWindow::MainMenuFrame:
            return "main_menu";
        case GUIMenuWindow::BigFrame:
            return "big_window";
        case GUIMenuWindow::StartGameFrame:
            return "start_game";
        default:
            return "small_window";
    }
}

// Null when the control has no appear window, the window has no model, or the model has no
// animation.
AnimationControl* AppearAnimation(const GUIControl& control) {
    GUIWindow* w = control.GetAppearWindow();
    Model* m = w ? w->GetModel() : nullptr;
    return m ? m->animation.get() : nullptr;
}

}  // namespace

// With a null engine every manager pointer becomes null, and the code below checks them before
// use.
GUIMenuWindow::GUIMenuWindow(int menuKind, GUIWindow* parent, Engine* engine,
                             GameFramework::SoundBank* soundBank, const GameData* models,
                             GUIMenuWindowManager* manager)
    : engine(engine),
      timerManager(engine ? engine->timerManager : nullptr),
      config(engine ? engine->config : nullptr),
      inputControls(engine ? engine->controls : nullptr),
      guiManager(engine ? engine->guiManager : nullptr),
      fontManager(guiManager ? guiManager->GetFontManager() : nullptr),
      textManager(guiManager ? guiManager->GetTextManager() : nullptr),
      soundBank(soundBank),
      models(models),
      manager(manager),
      menuKind(menuKind) {
    // The frame is added while frameControl is still null, so AddControl returns before its appear
    // check. It becomes owned[0], the parent of later controls.
    const std::string folder = FrameFolder(menuKind);
    const Model& frame = MenuModel(folder + "\\window.mlf");
    const Model& area = MenuModel(folder + "\\window_area.mlf");
    frameControl = AddControl(std::make_unique<GUIControl>(guiManager, GUIControl::Picture, frame,
                                                           frame, nullptr, &area, parent));
    // Only the main menu frame gets kMainMenuFrameSpeed.
    if (menuKind == MainMenuFrame) {
        if (AnimationControl* a = AppearAnimation(*frameControl)) {
            a->speed = kMainMenuFrameSpeed;
        }
    }
}

GUIMenuWindow::~GUIMenuWindow() {
    if (guiManager) {
        // The focus scope is released while the frame window still exists.
        guiManager->GetFocusRing().ReleaseScope(GetFrameWindow());
    }
    // Children before the frame that parents them.
    controls.clear();
    // Popping from the back destroys controls in reverse creation order, which leaves the frame in
    // owned[0] for last.
    while (!owned.empty()) {
        owned.pop_back();
    }
}

// Looks up "models\" plus the name in GameData. Failing that, it makes a unit box through the
// model manager, or else an empty Model named after the file.
const Model& GUIMenuWindow::MenuModel(const std::string& name) {
    if (models) {
        if (const Model* m = models->GetMenuModel("models\\" + name)) {
            return *m;
        }
    }
    std::unique_ptr<Model> box;
    if (engine && engine->modelManager) {
        box.reset(engine->modelManager->CreateBox({0, 0, 0}, {1, 1, 0}, nullptr, 0));
    }
    if (!box) {
        box = std::make_unique<Model>(ModelServices{}, name);
    }
    // The fallback is kept in standIns, so the returned reference stays valid for the window's
    // lifetime even when the vector grows.
    standIns.push_back(std::move(box));
    return *standIns.back();
}

GUIWindow* GUIMenuWindow::GetFrameWindow() const {
    return frameControl ? frameControl->GetMainWindow() : nullptr;
}

bool GUIMenuWindow::IsFrameVisible() const {
    GUIWindow* w = GetFrameWindow();
    return w && w->IsEffectivelyVisible();
}

bool GUIMenuWindow::IsAppearing() const {
    for (const GUIControl* c : controls) {
        const AnimationControl* a = AppearAnimation(*c);
        // Range 0 is the appear range; FrameDisappearDone waits on range 1.
        if (a && a->playing && a->currentRange == 0) {
            return true;
        }
    }
    return false;
}

GUIMenuBackground* GUIMenuWindow::Background() const {
    return manager ? manager->background : nullptr;
}

void GUIMenuWindow::PlaySound(int id) const {
    if (soundBank) {
        soundBank->Play(id);
    }
}

void GUIMenuWindow::RequestShow(bool overLevel) {
    showRequested = true;
    if (overLevel) {
        // Only ever set here. UpdateMenu clears it when it grants a show over a level.
        this->overLevel = true;
    }
}

void GUIMenuWindow::HideMenu() {
    // The sound plays only if the window was shown or still waiting, and only for kinds from
    // BigFrame to StartGameFrame.
    const bool wasOnScreen = menuShown || showRequested;
    menuShown = false;
    // A window hidden before its turn came must not appear later.
    showRequested = false;
    if (wasOnScreen && menuKind >= BigFrame && menuKind <= StartGameFrame) {
        PlaySound(kDisappearSound);
    }
}

void GUIMenuWindow::SetTitle(const std::string& key) {
    titleKey = key;
    // The text is resolved now and printed into the title panel the next time the window appears.
    title = Text(key);
}

std::u16string GUIMenuWindow::Text(const std::string& key, int index) const {
    // Without a text manager the key itself is returned, widened byte by byte.
    return textManager ? textManager->GetText(key, index) : std::u16string(key.begin(), key.end());
}

float GUIMenuWindow::FrameTint() const {
    const AnimationControl* a = AppearAnimation(*frameControl);
    if (!a || a->GetFrameCount() < 2) {
        return 1;
    }
    // Example: frame 6 gives 0.4, and frame 15 or later gives 1. With no animation or fewer than
    // two frames the tint is 1.
    return std::min(float(a->GetCurrentFrame()) / 15.0f, 1.0f);
}

bool GUIMenuWindow::FrameDisappearDone() const {
    const AnimationControl* a = AppearAnimation(*frameControl);
    // A frame without an animation counts as done, so such a window leaves as soon as its text has
    // faded.
    return !a || (a->currentRange == 1 && !a->playing);
}

void GUIMenuWindow::UpdateMenu() {
    // justDisappeared stays true only in the frame that releases the slot.
    justDisappeared = false;
    if (!manager) {
        return;
    }
    const float dt = timerManager ? timerManager->GetFrameTime() : 0.0f;
    GUIMenuBackground* background = Background();
    // Without a background, panelUp counts as true so the lowering step is never blocked.
    const bool panelUp = !background || background->IsTitlePanelUp();

    // 1. Start: wait for the slot and, over a level, for the title panel to be free.
    if (!menuShown && manager->slotFree && showRequested) {
        // Away from a level, the show is granted as soon as the slot is free.
        if (!overLevel) {
            menuShown = true;
            showRequested = false;
        } else if (!releasePanel &&
                   (panelRaised || !background ||
                    (!background->IsTitlePanelUp() && !background->IsTitlePanelVisible()))) {
            // Over a level, the show is granted when no panel release is pending and either this
            // window already raised the panel, there is no background, or the panel is fully down
            // and invisible.
            menuShown = true;
            showRequested = false;
            panelRaised = true;
            overLevel = false;
        }
    }

    // 2. The title panel over a level.
    if (panelRaised && background) {
        // Raising the panel takes the slot, so no other window appears while it rises. When it
        // reports being just up, the slot is freed so step 3 can run in the same frame. Once the
        // window has left, a pending release lowers the panel.
        if (menuShown && !background->IsTitlePanelUp() && manager->slotFree) {
            manager->slotFree = false;
            background->RaiseTitlePanel();
        } else if (menuShown && background->IsTitlePanelJustUp()) {
            background->ClearTitlePanelJustUp();
            manager->slotFree = true;
        } else if (!menuShown && manager->slotFree && releasePanel && panelUp) {
            background->LowerTitlePanel();
            panelRaised = false;
            releasePanel = false;
        }
        // Until the panel is up this returns before steps 3 to 6, except for a window that still
        // holds the slot on its way out.
        if (!background->IsTitlePanelUp()) {
            if (menuShown || !holdsSlot) {
                return;
            }
            // The background came back in full under a window on its way out and took the
            // panel down with it: the window leaves without it.
            panelRaised = false;
            releasePanel = false;
        }
    }

    // 3. Appear.
    if (menuShown && manager->slotFree) {
        // Step 3 runs once per show because it takes the slot. Text alpha restarts at 0 and the
        // title is printed.
        for (GUIControl* c : controls) {
            c->Appear();
        }
        manager->slotFree = false;
        holdsSlot = true;
        disappearing = false;
        alpha = 0;
        if (background) {
            background->PrintTitle(title);
        }
        if (menuKind >= BigFrame && menuKind <= StartGameFrame) {
            PlaySound(kAppearSound);
        }
    }
    // Text fades in at kFadeInRate per second, but only after every appear animation has ended.
    if (menuShown && holdsSlot && !IsAppearing()) {
        alpha = std::min(alpha + kFadeInRate * dt, 1.0f);
    }
    if (menuShown && holdsSlot && contentWithFrame) {
        // With contentWithFrame the text is at least as opaque as the frame's tint.
        alpha = std::max(alpha, FrameTint());
    }

    // 4. Colours and the controls' own update. The frame is tinted by its appear frame.
    for (GUIControl* c : controls) {
        if (c == frameControl) {
            // The frame's alpha follows FrameTint while this window holds the slot and is 0
            // otherwise; every other control takes TextColour.
            c->colour = Color(1, 1, 1, holdsSlot ? FrameTint() : 0.0f);
        } else {
            c->colour = TextColour();
        }
        c->Update();
        // For controls whose appear window is also their main window, the colour is applied to
        // that window after the control's update.
        if (c->GetAppearWindow() == c->GetMainWindow() && c->GetAppearWindow()) {
            c->GetMainWindow()->SetColour(c->colour);
        }
    }

    // 5. Disappear: texts fade out first, then the controls play their disappear animations.
    if (!menuShown && holdsSlot) {
        alpha = std::max(alpha - kFadeOutRate * dt, 0.0f);
        // Disappear animations start once the text alpha reaches zero, and the disappearing flag
        // keeps them from restarting.
        if (!disappearing && alpha < 0.0001f) {
            for (GUIControl* c : controls) {
                c->Disappear();
            }
            disappearing = true;
        }
        // Only the frame's disappear animation is waited on. Then the frame and the single-window
        // controls are hidden and the slot goes to the next window.
        if (disappearing && FrameDisappearDone()) {
            if (GUIWindow* w = GetFrameWindow()) {
                w->SetVisible(false);
            }
            for (GUIControl* c : controls) {
                if (c->GetAppearWindow() == c->GetMainWindow() && c->GetAppearWindow()) {
                    c->GetMainWindow()->SetVisible(false);
                }
            }
            holdsSlot = false;
            disappearing = false;
            manager->slotFree = true;
            justDisappeared = true;
        }
    }

    // Runs after the state changes above, so the focus scope matches this frame's state.
    UpdateFocusScope();

    // 6. Button captions, every frame while the frame is on screen.
    if (IsFrameVisible()) {
        const Color textColour = TextColour();
        for (const Caption& caption : captions) {
            GUIWindow* w = caption.button->GetMainWindow();
            // A key takes precedence over literal text; a caption with neither draws nothing.
            if (!caption.key.empty()) {
                w->AddTextKey({0, 0}, textColour, kCentred, caption.fontId, caption.key,
                              caption.keyIndex);
            } else if (!caption.text.empty()) {
                w->AddText({0, 0}, textColour, kCentred, caption.fontId, caption.text);
            }
        }
    }
}

GUIControl* GUIMenuWindow::AddControl(std::unique_ptr<GUIControl> control) {
    GUIControl* c = control.get();
    owned.push_back(std::move(control));
    controls.push_back(c);
    if (!frameControl) {
        return c;
    }
    // A control added while the window is on screen joins it at once.
    if (holdsSlot && !disappearing) {
        // Not during disappear, so a control added while the window leaves stays hidden.
        c->Appear();
    }
    return c;
}

GUIControl* GUIMenuWindow::CreateButton(const std::string& placement, const std::string& captionKey,
                                        ButtonSet set) {
    // MainMenu and Small pick their own stems; every other set uses the big button.
    const char* stem = set == ButtonSet::MainMenu ? "controls\\button_main_menu"
                       : set == ButtonSet::Small  ? "controls\\button_small"
                                                  : "controls\\button_big";
    const std::string s = stem;
    const Model& place = MenuModel(placement);
    const Model& control = MenuModel(s + ".mlf");
    const Model& selection = MenuModel(s + "_selection_area.mlf");
    const Model& textArea = MenuModel(s + "_text_area.mlf");
    // Only the main-menu set passes the control model as the extra argument.
    const Model* mainMenuButton = set == ButtonSet::MainMenu ? &control : nullptr;
    GUIControl* c = AddControl(std::make_unique<GUIControl>(guiManager, GUIControl::Button, place,
                                                            control, &selection, &textArea,
                                                            GetFrameWindow(), mainMenuButton));
    // Every button starts with a caption entry (index -1, kCaptionFont) that SetCaption or
    // SetCaptionText can replace later.
    captions.push_back({c, captionKey, -1, {}, kCaptionFont});
    return c;
}

GUIControl* GUIMenuWindow::CreateSmallSlotButton(int slot, const std::string& captionKey) {
    return CreateButton("small_window\\button_" + std::to_string(slot) + ".mlf", captionKey);
}

GUIControl* GUIMenuWindow::CreateBigSlotButton(int slot, const std::string& captionKey) {
    return CreateButton("big_window\\button_" + std::to_string(slot) + ".mlf", captionKey);
}

GUIControl* GUIMenuWindow::CreateNameEditBox() {
    // The longest name must still fit into the main menu's greeting in the title panel.
    float maxWidth = 0;
    const Model& textArea = MenuModel("background\\text_area.mlf");
    maxWidth = GUIControl::BoxRect(textArea).width + 25;
    if (fontManager) {
        if (GUIFont* font = fontManager->GetFont(kCaptionFont)) {
            maxWidth -= font->MeasureText(Text("MAIN_MENU_WELCOME") + u", !", 0).first;
        }
    }
    const Model& edit = MenuModel("small_window\\edit.mlf");
    // The model's box is also where the typed text goes.
    return AddControl(std::make_unique<GUIControl>(guiManager, GUIControl::NameEditBox, edit, edit,
                                                   nullptr, &edit, GetFrameWindow(), nullptr,
                                                   std::max(maxWidth, 1.0f)));
}

// Linear search that returns the first entry for the button, or null when there is none.
GUIMenuWindow::Caption* GUIMenuWindow::FindCaption(const GUIControl* button) {
    for (Caption& c : captions) {
        if (c.button == button) {
            return &c;
        }
    }
    return nullptr;
}

// Clearing the text lets the key be drawn. An unknown button gets a new entry, and a null button
// is ignored.
void GUIMenuWindow::SetCaption(GUIControl* button, const std::string& key, int keyIndex) {
    if (Caption* c = FindCaption(button)) {
        c->key = key;
        c->keyIndex = keyIndex;
        c->text.clear();
    } else if (button) {
        captions.push_back({button, key, keyIndex, {}, kCaptionFont});
    }
}

// Clearing the key lets this text be drawn in its place.
void GUIMenuWindow::SetCaptionText(GUIControl* button, const std::u16string& text) {
    if (Caption* c = FindCaption(button)) {
        c->key.clear();
        c->text = text;
    } else if (button) {
        captions.push_back({button, {}, -1, text, kCaptionFont});
    }
}

// Only existing captions change; no entry is created here.
void GUIMenuWindow::SetCaptionFont(GUIControl* button, int fontId) {
    if (Caption* c = FindCaption(button)) {
        c->fontId = fontId;
    }
}

void GUIMenuWindow::QueueBodyLine(const std::string& key, float y, int keyIndex) {
    // Body lines are centred horizontally on the frame window at height y.
    QueueTextKey(GetFrameWindow(), {0, y}, TEXT_ALIGN_HCENTER, kBodyFont, key, keyIndex);
}

void GUIMenuWindow::QueueBodyText(const std::u16string& text, float y, int fontId) {
    QueueText(GetFrameWindow(), {0, y}, TEXT_ALIGN_HCENTER, fontId, text);
}

void GUIMenuWindow::QueueText(GUIWindow* window, GUIPoint offset, int alignment, int fontId,
                              const std::u16string& text) const {
    // Text for a null window is dropped.
    if (window) {
        window->AddText(offset, TextColour(), alignment, fontId, text);
    }
}

void GUIMenuWindow::QueueTextKey(GUIWindow* window, GUIPoint offset, int alignment, int fontId,
                                 const std::string& key, int keyIndex) const {
    if (window) {
        window->AddTextKey(offset, TextColour(), alignment, fontId, key, keyIndex);
    }
}

void GUIMenuWindow::UpdateFocusScope() {
    if (!guiManager) {
        return;
    }
    GUIWindow* frame = GetFrameWindow();
    auto buttonOf = [](GUIControl* c) { return c ? c->GetButton() : nullptr; };
    // The scope, with its back and preferred buttons, is set only while the window is fully shown
    // and holds the slot. At every other time it is released.
    if (menuShown && holdsSlot && !disappearing && frame) {
        guiManager->GetFocusRing().SetScope(frame, buttonOf(focusBack), buttonOf(focusPreferred));
    } else {
        guiManager->GetFocusRing().ReleaseScope(frame);
    }
}

bool GUIMenuWindow::EnterPressed() const {
    // True only in a frame where ENTER was pressed.
    return inputControls && inputControls->WasKeyPressed("ENTER");
}

bool GUIMenuWindow::Clicked(const GUIControl* button) {
    // Null controls and controls without a button count as not clicked.
    return button && button->GetButton() && button->GetButton()->clicked;
}

}  // namespace Dewdrop
