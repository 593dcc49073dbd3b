/*
 * Owns every GUI object (cursors, windows, buttons, check boxes, edit boxes and scrolls) in slot
 * registries, along with the GUI camera and the text, font, sound and radio-group managers. Update
 * moves the cursors, runs keyboard and controller focus, then updates each registry with the
 * default cursor's point and the left mouse button's state. Render draws in the same order and
 * ends with the font manager's EndFrame, which moves the text queued during rendering into the
 * font models. The focus marker is an ordinary window that is reparented to the focused button
 * each frame. The remove methods clear focus and marker links before deleting an object.
 */
#include "engine/gui/GUIManager.h"

#include <cmath>

#include "engine/config/Controls.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"

namespace VarnelEngine {

template <typename T>
T* GUIManager::Registry<T>::Add(std::unique_ptr<T> object) {
    // Reuses the first empty slot, so a new object takes the update and render position of a
    // removed one instead of going to the end.
    T* raw = object.get();
    for (auto& slot : slots) {
        if (!slot) {
            slot = std::move(object);
            return raw;
        }
    }
    slots.push_back(std::move(object));
    return raw;
}

template <typename T>
bool GUIManager::Registry<T>::Remove(const T* object) {
    // A null object never matches, not even an empty slot; a found object is destroyed and its
    // slot left empty for Add to reuse.
    for (auto& slot : slots) {
        if (object && slot.get() == object) {
            slot.reset();
            return true;
        }
    }
    return false;
}

template <typename T>
void GUIManager::Registry<T>::Clear() {
    // Objects are destroyed in slot order before the vector is emptied.
    for (auto& slot : slots) {
        slot.reset();
    }
    slots.clear();
}

GUIManager::GUIManager(CameraManager* cameraManager, MessageManager* log, FileManager* fileManager,
                       Window* window, TimerManager* timerManager, ShaderManager* shaderManager,
                       ModelManager* modelManager, Controls* controls, SoundManager* sounds)
    : cameraManager(cameraManager),
      log(log),
      fileManager(fileManager),
      window(window),
      timerManager(timerManager),
      shaderManager(shaderManager),
      modelManager(modelManager),
      controls(controls) {
    if (cameraManager) {
        camera = cameraManager->Create(true);
        camera->nearPlane = 500;
        camera->farPlane = -500;
    }
    textManager = std::make_unique<GUITextManager>(log, fileManager);
    fontManager = std::make_unique<GUIFontManager>(log, fileManager, modelManager, camera);
    soundManager = std::make_unique<GUISoundManager>(timerManager, sounds);
    radioGroups = std::make_unique<GUIRadioGroupManager>();
    // The default cursor has no material and size 0; its position is the point that every GUI
    // object is updated with.
    defaultCursor = CreateCursor(nullptr, 0);
}

GUIManager::~GUIManager() {
    cursors.Remove(defaultCursor);
    defaultCursor = nullptr;
    // The sub-managers go before the camera is deleted, so the fonts remove their models through
    // the model manager while the camera still exists; the GUI objects are cleared last.
    textManager.reset();
    fontManager.reset();
    soundManager.reset();
    radioGroups.reset();
    if (cameraManager && camera) {
        cameraManager->Delete(camera);
    }
    scrolls.Clear();
    editBoxes.Clear();
    checkBoxes.Clear();
    buttons.Clear();
    windows.Clear();
    cursors.Clear();
}

void GUIManager::Update() {
    for (auto& cursor : cursors.slots) {
        if (cursor) {
            cursor->Update();
        }
    }
    // Without controls, held and pressed are false; without a default cursor, the point is the
    // origin.
    bool held = controls && controls->IsKeyDown("MOUSE1");
    bool pressed = controls && controls->WasKeyPressed("MOUSE1");
    GUIPoint point = defaultCursor ? defaultCursor->position : GUIPoint{};
    // Focus runs before the objects' own updates, so a button chosen by Enter or pad A is
    // activated before this frame's mouse handling.
    UpdateFocus(point);
    auto updateAll = [&](auto& registry) {
        for (auto& object : registry.slots) {
            if (object) {
                object->Update(point, held, pressed);
            }
        }
    };
    updateAll(windows);
    updateAll(buttons);
    updateAll(checkBoxes);
    updateAll(editBoxes);
    updateAll(scrolls);
}

void GUIManager::UpdateFocus(GUIPoint point) {
    GUIFocusRing::Input input;
    if (controls) {
        input.step = controls->GetNavStep();
        input.accept = controls->WasKeyPressed("ENTER") || controls->WasPadPressed(PadButton::A);
        input.back = controls->WasKeyPressed("ESCAPE") || controls->WasPadPressed(PadButton::B);
    }
    // The first frame never counts as a mouse move because there is no earlier point; after that,
    // a change of more than 0.5 GUI units on either axis counts.
    input.mouseMoved = lastPointKnown && (std::fabs(point.x - lastPoint.x) > 0.5f ||
                                          std::fabs(point.y - lastPoint.y) > 0.5f);
    lastPoint = point;
    lastPointKnown = true;
    std::vector<GUIButton*> all;
    // Check boxes join the list as buttons, after the plain buttons, in registry order.
    for (auto& b : buttons.slots) {
        all.push_back(b.get());
    }
    for (auto& b : checkBoxes.slots) {
        all.push_back(b.get());
    }
    // A scroll's arrows: the keyboard's and controllers' way to move it.
    for (auto& s : scrolls.slots) {
        if (!s) {
            continue;
        }
        for (GUIButton* arrow : {s->GetDecreaseButton(), s->GetIncreaseButton()}) {
            // A scroll without arrows keeps empty ones, which must not take the focus.
            if (arrow && arrow->GetClickArea().width > 0 && arrow->GetClickArea().height > 0) {
                all.push_back(arrow);
            }
        }
    }
    // The button the ring hands back is activated in the same frame its input arrived.
    if (GUIButton* press = focusRing.Update(all, input)) {
        press->Activate();
    }
    // Placing the marker after the ring's update keeps it on this frame's focused button and hides
    // it as soon as the ring hides.
    PlaceFocusMarker();
}

void GUIManager::PlaceFocusMarker() {
    if (!focusMarker) {
        return;
    }
    GUIButton* focused = focusRing.GetFocused();
    if (!focused) {
        focusMarker->SetVisible(false);
        return;
    }
    // The parent and order are set only when the focused button changes.
    if (focusMarker->GetParent() != focused) {
        focusMarker->SetParent(focused);
        focusMarker->SetOrder(50);  // in front of the button's own parts
    }
    // Around the click area, in the button's own coordinates.
    const GUIRect area = focused->GetClickArea();
    const GUIPoint at = focused->GetAbsolutePosition();
    // Example: a button at (100, 50) with click area (104, 52, 40, 20) and margin 3 gets the
    // marker at (1, -1) with size 46 by 26.
    focusMarker->position = {area.x - at.x - focusMargin, area.y - at.y - focusMargin};
    focusMarker->size = {area.width + 2 * focusMargin, area.height + 2 * focusMargin};
    focusMarker->SetVisible(true);
}

void GUIManager::SetFocusMarker(const ShaderDescriptor& material, float margin) {
    if (focusMarker) {
        DestroyWindow(focusMarker);
    }
    // Flags 0, unit size and unit texture extent; PlaceFocusMarker overwrites the position and
    // size every frame. The old marker is destroyed first, so only one exists.
    focusMarker = CreateWindow(0, {0, 0}, {1, 1}, material, {1, 1});
    focusMargin = margin;
}

void GUIManager::Render() {
    for (auto& cursor : cursors.slots) {
        if (cursor) {
            cursor->Render();
        }
    }
    auto renderAll = [](auto& registry) {
        for (auto& object : registry.slots) {
            if (object) {
                object->Render();
            }
        }
    };
    // Same order as Update; text drawn by any of these lands in the font batches.
    renderAll(windows);
    renderAll(buttons);
    renderAll(checkBoxes);
    renderAll(editBoxes);
    renderAll(scrolls);
    // Must follow every Render call: it moves this frame's queued text into the font models and
    // drops copies that drew nothing.
    fontManager->EndFrame();
}

template <typename T>
T* GUIManager::Prepared(T* object, const Model* model) {
    // Every created object gets the model manager and the GUI camera; a given model goes through
    // the object's CopyModel, coloured when the object's flags have WINDOW_COLOURED, and the
    // result is attached.
    object->SetModelServices(modelManager, camera);
    if (model) {
        object->AttachModel(object->CopyModel(*model, (object->GetFlags() & WINDOW_COLOURED) != 0));
    }
    return object;
}

GUICursor* GUIManager::CreateCursor(const ShaderDescriptor* material, float size) {
    return cursors.Add(
        std::make_unique<GUICursor>(log, window, controls, camera, modelManager, material, size));
}

GUIWindow* GUIManager::CreateWindow(unsigned flags, GUIPoint position, GUIPoint size,
                                    GUIWindow* parent) {
    return Prepared(windows.Add(std::make_unique<GUIWindow>(
                        log, fontManager.get(), textManager.get(), flags, position, size, parent)),
                    nullptr);
}

GUIWindow* GUIManager::CreateWindow(unsigned flags, GUIPoint position, GUIPoint size,
                                    const ShaderDescriptor& texture, GUIPoint textureExtent,
                                    GUIWindow* parent) {
    GUIWindow* w = CreateWindow(flags, position, size, parent);
    // This overload builds a quad model from the texture instead of copying a model.
    w->AttachModel(w->MakeQuadModel(texture, textureExtent, (flags & WINDOW_COLOURED) != 0));
    return w;
}

GUIWindow* GUIManager::CreateWindow(unsigned flags, GUIPoint position, GUIPoint size,
                                    const Model& model, GUIWindow* parent) {
    return Prepared(CreateWindow(flags, position, size, parent), &model);
}

GUIWindow* GUIManager::CreateWindow(unsigned flags, GUIPoint position, GUIPoint size,
                                    const std::string& modelFileName, GUIWindow* parent) {
    GUIWindow* w = CreateWindow(flags, position, size, parent);
    // Without a model manager the window is created with no model.
    if (modelManager) {
        Model* loaded = modelManager->Load(
            modelFileName, camera, (flags & WINDOW_COLOURED) ? ModelFlags::kVertexColors : 0);
        GUIWindow::PrepareGUIModel(*loaded);
        w->AttachModel(loaded);
    }
    return w;
}

GUIButton* GUIManager::CreateButton(unsigned flags, GUIPoint position, GUIPoint size,
                                    const Model* model, GUIWindow* parent) {
    return Prepared(
        buttons.Add(std::make_unique<GUIButton>(log, fontManager.get(), textManager.get(),
                                                soundManager.get(), flags, position, size, parent)),
        model);
}

GUICheckBox* GUIManager::CreateCheckBox(GUIPoint position, GUIPoint size, const Model* model,
                                        GUIWindow* parent) {
    return Prepared(
        checkBoxes.Add(std::make_unique<GUICheckBox>(log, fontManager.get(), textManager.get(),
                                                     soundManager.get(), position, size, parent)),
        model);
}

GUIEditBox* GUIManager::CreateEditBox(unsigned flags, GUIPoint position, GUIPoint size,
                                      const Model* model, int fontId, const Color& colour,
                                      GUIPoint textOffset, int maxLength, float maxTextWidth,
                                      float visibleWidth, GUIWindow* parent) {
    return Prepared(editBoxes.Add(std::make_unique<GUIEditBox>(
                        log, fontManager.get(), textManager.get(), timerManager, soundManager.get(),
                        controls, window, flags, position, size, fontId, colour, textOffset,
                        maxLength, maxTextWidth, visibleWidth, parent)),
                    model);
}

GUIScroll* GUIManager::CreateScroll(GUIPoint position, GUIPoint size, const Model* model,
                                    bool vertical, GUIPoint trackMin, GUIPoint trackMax,
                                    GUIWindow* parent) {
    // Scrolls are always created with WINDOW_COLOURED.
    return Prepared(scrolls.Add(std::make_unique<GUIScroll>(
                        log, fontManager.get(), textManager.get(), soundManager.get(), timerManager,
                        WINDOW_COLOURED, position, size, vertical, trackMin, trackMax, parent)),
                    model);
}

bool GUIManager::DestroyWindow(GUIWindow* w) {
    // Focus is dropped before removal, so the ring keeps no pointer to the window.
    focusRing.Forget(w);
    if (w && w == focusMarker) {
        focusMarker = nullptr;
    } else if (focusMarker && focusMarker->GetParent() == w && w) {
        focusMarker->SetParent(nullptr);
        focusMarker->SetVisible(false);
    }
    return windows.Remove(w);
}
bool GUIManager::RemoveCursor(GUICursor* cursor) {
    // The default cursor supplies Update's point, so it goes only with the manager.
    if (cursor == defaultCursor) {
        return false;  // the manager's own
    }
    return cursors.Remove(cursor);
}
void GUIManager::Unfocus(const GUIButton* button) {
    focusRing.Forget(button);
    if (button && focusMarker && focusMarker->GetParent() == button) {
        focusMarker->SetParent(nullptr);
        focusMarker->SetVisible(false);
    }
}
bool GUIManager::RemoveButton(GUIButton* button) {
    Unfocus(button);
    return buttons.Remove(button);
}
bool GUIManager::RemoveCheckBox(GUICheckBox* checkBox) {
    // A removed box must not stay behind in a group.
    Unfocus(checkBox);
    if (checkBoxes.Remove(checkBox)) {
        // Only a box this manager held is taken out of its radio group.
        radioGroups->Remove(checkBox);
        return true;
    }
    return false;
}
bool GUIManager::RemoveEditBox(GUIEditBox* editBox) {
    // Edit boxes never enter the focus list, so there is nothing to unfocus.
    return editBoxes.Remove(editBox);
}
bool GUIManager::RemoveScroll(GUIScroll* scroll) {
    if (scroll) {
        // Both arrows may be in the focus list, so each is unfocused before the scroll goes.
        Unfocus(scroll->GetDecreaseButton());
        Unfocus(scroll->GetIncreaseButton());
    }
    return scrolls.Remove(scroll);
}
bool GUIManager::HasCursor(const GUICursor* cursor) const {
    for (const auto& slot : cursors.slots) {
        // A null cursor is never found, even among empty slots.
        if (cursor && slot.get() == cursor) {
            return true;
        }
    }
    return false;
}

}  // namespace VarnelEngine
