#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFocusRing.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIRadioGroupManager.h"
#include "engine/gui/GUIScroll.h"
#include "engine/gui/GUISoundManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/gui/GUIWindow.h"

namespace VarnelEngine {

class Camera;
class CameraManager;
class Controls;
class FileManager;
class MessageManager;
class Model;
class ModelManager;
class ShaderDescriptor;
class ShaderManager;
class SoundManager;
class TimerManager;
class Window;

// Owns every GUI object, the GUI camera, fonts, texts and GUI sounds. Each frame it feeds the
// cursor and the left mouse button to every object (Update), then asks each to draw (Render).
class GUIManager {
public:
    GUIManager(CameraManager* cameraManager, MessageManager* log, FileManager* fileManager,
               Window* window, TimerManager* timerManager, ShaderManager* shaderManager,
               ModelManager* modelManager, Controls* controls, SoundManager* soundManager);
    virtual ~GUIManager();

    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    void Update();
    void Render();

    // A cursor drawn as a textured square of side size (no model without a material).
    GUICursor* CreateCursor(const ShaderDescriptor* material, float size);
    // A window without a model.
    GUIWindow* CreateWindow(unsigned flags, GUIPoint position, GUIPoint size,
                            GUIWindow* parent = nullptr);
    // A window showing a unit quad with the texture up to textureExtent, scaled to size.
    GUIWindow* CreateWindow(unsigned flags, GUIPoint position, GUIPoint size,
                            const ShaderDescriptor& texture, GUIPoint textureExtent,
                            GUIWindow* parent = nullptr);
    // A window showing a copy of model.
    GUIWindow* CreateWindow(unsigned flags, GUIPoint position, GUIPoint size, const Model& model,
                            GUIWindow* parent = nullptr);
    // A window showing a model loaded by content name.
    GUIWindow* CreateWindow(unsigned flags, GUIPoint position, GUIPoint size,
                            const std::string& modelFileName, GUIWindow* parent = nullptr);
    // model may be null (a control without a drawn model).
    GUIButton* CreateButton(unsigned flags, GUIPoint position, GUIPoint size, const Model* model,
                            GUIWindow* parent = nullptr);
    GUICheckBox* CreateCheckBox(GUIPoint position, GUIPoint size, const Model* model,
                                GUIWindow* parent = nullptr);
    GUIEditBox* CreateEditBox(unsigned flags, GUIPoint position, GUIPoint size, const Model* model,
                              int fontId, const Color& colour, GUIPoint textOffset, int maxLength,
                              float maxTextWidth, float visibleWidth, GUIWindow* parent = nullptr);
    GUIScroll* CreateScroll(GUIPoint position, GUIPoint size, const Model* model, bool vertical,
                            GUIPoint trackMin, GUIPoint trackMax, GUIWindow* parent = nullptr);

    // Each takes the object out of its registry and deletes it; false when it is not there.
    bool DestroyWindow(GUIWindow* window);
    bool RemoveCursor(GUICursor* cursor);
    bool RemoveButton(GUIButton* button);
    bool RemoveCheckBox(GUICheckBox* checkBox);
    bool RemoveEditBox(GUIEditBox* editBox);
    bool RemoveScroll(GUIScroll* scroll);
    bool HasCursor(const GUICursor* cursor) const;

    Camera* GetCamera() const { return camera; }
    GUIFontManager* GetFontManager() const { return fontManager.get(); }
    GUITextManager* GetTextManager() const { return textManager.get(); }
    GUISoundManager* GetSoundManager() const { return soundManager.get(); }
    GUIRadioGroupManager* GetRadioGroupManager() const { return radioGroups.get(); }
    GUICursor* GetDefaultCursor() const { return defaultCursor; }

    // The keyboard's and controllers' focus among the buttons of one window (see
    // GUIFocusRing): arrows, D-pad or stick step, "ENTER" or A presses, "ESCAPE" or B press
    // the scope's back button.
    GUIFocusRing& GetFocusRing() { return focusRing; }
    // The picture drawn around the focused button (stretched over its click area and
    // margin on every side); without one the focus shows only as the button's highlight.
    void SetFocusMarker(const ShaderDescriptor& material, float margin);
    GUIWindow* GetFocusMarker() const { return focusMarker; }

private:
    template <typename T>
    T* Prepared(T* object, const Model* model);
    void UpdateFocus(GUIPoint point);
    void PlaceFocusMarker();
    // The ring and its marker let go of a button that is going away.
    void Unfocus(const GUIButton* button);

    // Slots are reused, so building and dropping screens does not grow the lists.
    template <typename T>
    struct Registry {
        std::vector<std::unique_ptr<T>> slots;
        T* Add(std::unique_ptr<T> object);
        bool Remove(const T* object);
        void Clear();
    };

    CameraManager* cameraManager;
    MessageManager* log;
    FileManager* fileManager;
    Window* window;
    TimerManager* timerManager;
    ShaderManager* shaderManager;
    ModelManager* modelManager;
    Controls* controls;
    Camera* camera = nullptr;
    std::unique_ptr<GUITextManager> textManager;
    std::unique_ptr<GUIFontManager> fontManager;
    std::unique_ptr<GUISoundManager> soundManager;
    std::unique_ptr<GUIRadioGroupManager> radioGroups;
    Registry<GUICursor> cursors;
    Registry<GUIWindow> windows;
    Registry<GUIButton> buttons;
    Registry<GUICheckBox> checkBoxes;
    Registry<GUIEditBox> editBoxes;
    Registry<GUIScroll> scrolls;
    GUICursor* defaultCursor = nullptr;
    GUIFocusRing focusRing;
    GUIWindow* focusMarker = nullptr;
    float focusMargin = 0;
    GUIPoint lastPoint;
    bool lastPointKnown = false;
};

}  // namespace VarnelEngine
