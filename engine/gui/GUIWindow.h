#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace VarnelEngine {

class Camera;
class GUIFontManager;
class GUITextManager;
class MessageManager;
class Model;
class ModelManager;
class ShaderDescriptor;

struct GUIPoint {
    float x = 0, y = 0;
};

struct GUIRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum GUIWindowFlags : unsigned {
    WINDOW_VISIBLE = 1,
    WINDOW_COLOURED = 2,
    WINDOW_LAYER_BACK = 4,
    WINDOW_LAYER_MIDDLE = 8,
    WINDOW_LAYER_FRONT = 16,
};

enum GUITextAlignment : int {
    TEXT_ALIGN_HCENTER = 1,
    TEXT_ALIGN_VCENTER = 2,
    TEXT_ALIGN_LEFT = 4,
    TEXT_ALIGN_RIGHT = 8,
    TEXT_ALIGN_TOP = 16,
    TEXT_ALIGN_BOTTOM = 32,
};

// One text queued for this frame.
struct TextItem {
    int alignment = 0;
    int fontId = 0;
    float angle = 0;
    float size = -1;
    GUIPoint offset;
    Color colour{1, 1, 1, 1};
    std::u16string text;
    std::string key;
    int keyIndex = -1;
    bool isKey = false;
};

// A rectangle in GUI space (800 × 600, origin bottom left) with a parent, a depth, optional
// clickable and text areas and a queue of texts that must be queued again every frame.
class GUIWindow {
public:
    static constexpr float kDefaultDepth = -15;
    static constexpr unsigned kLayerFlags =
        WINDOW_LAYER_BACK | WINDOW_LAYER_MIDDLE | WINDOW_LAYER_FRONT;

    GUIWindow(MessageManager* log, GUIFontManager* fontManager, GUITextManager* textManager,
              unsigned flags, GUIPoint position, GUIPoint size, GUIWindow* parent);
    virtual ~GUIWindow();

    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    virtual bool Update(GUIPoint point, bool held, bool pressed);
    virtual bool Render();
    virtual void SetOrder(int order);
    virtual void SetColour(const Color& colour);
    virtual void RefreshVisibility();

    void SetVisible(bool visible);
    void AddFlags(unsigned flags);
    void SetParent(GUIWindow* parent);

    GUIPoint GetAbsolutePosition() const;
    GUIPoint GetOrigin() const;

    void AddText(GUIPoint offset, const Color& colour, int alignment, int fontId,
                 const std::u16string& text, float angle = 0, float size = -1);
    void AddTextKey(GUIPoint offset, const Color& colour, int alignment, int fontId,
                    const std::string& key, int keyIndex = -1, float angle = 0, float size = -1);
    TextItem& NewTextItem();
    // Pen position for a text of extent (w, h) by the alignment bits; the offset counts only
    // on an axis without a bit.
    void AlignText(float w, float h, int alignment, float offsetX, float offsetY, float angle,
                   float& x, float& y) const;
    GUIRect GetLayoutArea() const;
    GUIRect GetClickArea() const;
    // The diffuse colour of the model's material, white without one.
    Color GetMaterialColour() const;

    // Where copies of models for this window and its parts come from.
    void SetModelServices(ModelManager* modelManager, Camera* camera);
    // The window takes the model (held by the model manager's list) and draws it in screen
    // space at its depth, shown while the window is.
    void AttachModel(Model* model);
    Model* GetModel() const { return model; }
    // A copy of source set up for GUI drawing; null without a model manager.
    Model* CopyModel(const Model& source, bool coloured) const;
    // A unit quad strip with texture coordinates up to extent; null without a model manager.
    Model* MakeQuadModel(const ShaderDescriptor& material, GUIPoint extent, bool coloured) const;
    static void PrepareGUIModel(Model& model);
    // Shows animation frame i of a one-frame model's texture animation, or of the model.
    static void ShowFrame(Model& model, int frame);

    unsigned GetFlags() const { return flags; }
    bool IsEffectivelyVisible() const { return effectiveVisible; }
    bool IsMouseOver() const { return mouseOver; }
    GUIWindow* GetParent() const { return parent; }
    const std::vector<GUIWindow*>& GetChildren() const { return children; }
    int GetOrder() const { return order; }
    float GetDepth() const { return depth; }
    unsigned GetTextCount() const { return textCount; }
    const std::vector<std::unique_ptr<TextItem>>& GetTexts() const { return texts; }

    GUIPoint position;
    GUIPoint size;
    bool hasSelectionArea = false;
    GUIRect selectionArea;
    bool hasTextArea = false;
    GUIRect textArea;
    bool drawModel = true;

protected:
    float LayerDepth() const;
    void TakeLayerDepth();
    void SetDepthValue(float d);

    MessageManager* log;
    GUIFontManager* fontManager;
    GUITextManager* textManager;
    unsigned flags = 0;
    bool effectiveVisible = false;
    GUIWindow* parent = nullptr;
    std::vector<GUIWindow*> children;
    int order = 1;
    float depth = kDefaultDepth;
    bool mouseOver = false;
    bool justBecameVisible = false;
    Color colour{1, 1, 1, 1};
    ModelManager* modelManager = nullptr;
    Camera* camera = nullptr;
    Model* model = nullptr;
    unsigned textCount = 0;
    std::vector<std::unique_ptr<TextItem>> texts;
};

}  // namespace VarnelEngine
