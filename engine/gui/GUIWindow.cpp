/*
 * Windows form a tree. A child's position is relative to its parent, it is visible only while its
 * parent is, and its draw depth is its parent's less 0.01 per order step; a root takes its depth
 * from its layer flag. Each frame, Update tests the cursor against the click area, and Render
 * stretches the model over the window and draws the texts queued since the last Render.
 */
#include "engine/gui/GUIWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderUser.h"

namespace VarnelEngine {

GUIWindow::GUIWindow(MessageManager* log, GUIFontManager* fontManager, GUITextManager* textManager,
                     unsigned requestedFlags, GUIPoint position, GUIPoint size,
                     GUIWindow* parentWindow)
    : log(log), fontManager(fontManager), textManager(textManager) {
    // AddFlags runs before there is a parent, so a layer flag sets a root depth; SetParent then
    // clears the layer flags of a child and takes its depth from the parent.
    AddFlags(requestedFlags);
    order = 1;
    SetParent(parentWindow);
    this->position = position;
    this->size = size;
}

GUIWindow::~GUIWindow() {
    if (parent) {
        std::erase(parent->children, this);
    }
    // Orphaned children become roots: one without a layer flag gets the default depth, SetOrder
    // re-derives the depths of their own children, and their visibility no longer depends on this
    // window.
    for (GUIWindow* child : children) {
        child->parent = nullptr;
        if (!(child->flags & kLayerFlags)) {
            child->SetDepthValue(kDefaultDepth);
        }
        child->SetOrder(child->order);
        child->RefreshVisibility();
    }
    children.clear();
    if (model && modelManager) {
        modelManager->Remove(model);
    }
}

void GUIWindow::SetModelServices(ModelManager* mm, Camera* cam) {
    modelManager = mm;
    camera = cam;
}

void GUIWindow::PrepareGUIModel(Model& m) {
    // Hidden until shown; drawn in screen space, back to front by depth.
    m.ClearFlags(ModelFlags::kLighting | ModelFlags::kDepthTest | ModelFlags::kActive |
                 ModelFlags::kNearFirst);
    m.SetFlags(ModelFlags::kFarFirst | ModelFlags::kNoViewDepth);
}

Model* GUIWindow::CopyModel(const Model& source, bool coloured) const {
    if (!modelManager) {
        return nullptr;
    }
    // Vertex colours are added when coloured is set; SetColour needs them to tint the copy.
    Model* m = modelManager->Copy(source, camera, coloured ? ModelFlags::kVertexColors : 0);
    PrepareGUIModel(*m);
    return m;
}

Model* GUIWindow::MakeQuadModel(const ShaderDescriptor& material, GUIPoint extent,
                                bool coloured) const {
    if (!modelManager) {
        return nullptr;
    }
    std::uint32_t f = ModelFlags::kStatic | ModelFlags::kVertexUsage;
    if (coloured) {
        f |= ModelFlags::kVertexColors;
    }
    Model* m = modelManager->CreateEmpty(f, 4, 4, &material, camera);
    // The positions form the unit square and the texture coordinates reach extent, so extent (0.5,
    // 1) shows the texture's left half stretched over the whole window.
    const float corners[4][4] = {
        {1, 0, extent.x, 0}, {1, 1, extent.x, extent.y}, {0, 0, 0, 0}, {0, 1, 0, extent.y}};
    for (unsigned i = 0; i < 4; ++i) {
        m->vertexBuffer->SetPosition(i, {corners[i][0], corners[i][1], 0});
        m->vertexBuffer->SetNormal(i, {0, 0, 1});
        m->vertexBuffer->SetTexCoord(i, corners[i][2], corners[i][3]);
        m->indexBuffer->SetIndex(i, i);
    }
    if (coloured) {
        m->vertexBuffer->SetAllColors(Color(1, 1, 1, 1));
    }
    m->box = BoundingBox({0, 0, -0.01f}, {1, 1, 0.01f});
    PrepareGUIModel(*m);
    return m;
}

void GUIWindow::ShowFrame(Model& m, int frame) {
    ShaderUser* user = m.shaderUser;
    // A stage-0 texture with several frames is used before model animation. The frame is clamped,
    // so state 2 on a two-frame texture shows frame 1.
    if (user && user->stageCount > 0 && user->stages[0].frameCount > 1) {
        int last = int(user->stages[0].frameCount) - 1;
        int f = std::clamp(frame, 0, last);
        user->stages[0].currentFrame = unsigned(f);
        user->SetClock(0, float(f));
    } else if (m.animation && m.animation->GetFrameCount() > 1) {
        int last = int(m.animation->GetFrameCount()) - 1;
        // The animation is stopped and set to the frame, and Update(0) applies that frame without
        // advancing it.
        m.animation->playing = false;
        m.animation->clock = float(std::clamp(frame, 0, last));
        m.animation->Update(0.0f);
    }
}

void GUIWindow::AttachModel(Model* m) {
    model = m;
    if (model) {
        // A model attached later takes the window's current depth and visibility.
        model->viewDepth = depth;
        model->SetActive(effectiveVisible);
    }
}

Color GUIWindow::GetMaterialColour() const {
    if (model && model->shaderUser) {
        return model->shaderUser->colours[1];
    }
    return Color(1, 1, 1, 1);
}

void GUIWindow::SetDepthValue(float d) {
    depth = d;
    if (model) {
        model->viewDepth = d;
    }
}

bool GUIWindow::Update(GUIPoint point, bool, bool) {
    mouseOver = false;
    if (!effectiveVisible) {
        return false;
    }
    GUIRect r = GetClickArea();
    // The strict tests leave the border out, so a zero-size area is never under the cursor.
    mouseOver =
        r.x < point.x && point.x < r.x + r.width && r.y < point.y && point.y < r.y + r.height;
    return true;
}

bool GUIWindow::Render() {
    if (!effectiveVisible) {
        // Texts queued while the window is hidden are dropped, so they do not pile up.
        textCount = 0;
        return false;
    }
    if (drawModel && model) {
        GUIPoint a = GetAbsolutePosition();
        model->world = Matrix4::Translation({a.x, a.y, 0}) * Matrix4::Scaling({size.x, size.y, 1});
    }
    for (unsigned i = 0; i < textCount; ++i) {
        TextItem& item = *texts[i];
        // Key texts are looked up again on every frame, so a newly loaded language shows at once.
        if (item.isKey && textManager) {
            item.text = textManager->GetText(item.key, item.keyIndex);
        }
        GUIFont* base = fontManager ? fontManager->GetFont(item.fontId) : nullptr;
        if (!base) {
            continue;
        }
        float savedSize = base->GetSize();
        // A size of 0 or more changes the size of the font from GetFont for this item only, and
        // the saved size is put back after drawing. The text is measured with that font and drawn
        // with the copy made for this window.
        if (item.size >= 0) {
            base->SetSize(item.size);
        }
        GUIFont* copy = fontManager->GetFontForWindow(item.fontId, *this);
        auto extent = base->MeasureText(item.text, item.angle);
        float x = 0, y = 0;
        AlignText(extent.first, extent.second, item.alignment, item.offset.x, item.offset.y,
                  item.angle, x, y);
        copy->DrawText(x, y, item.angle, item.colour, item.text);
        base->SetSize(savedSize);
    }
    // Texts last one frame, so callers add them again before each Render.
    textCount = 0;
    return true;
}

GUIRect GUIWindow::GetLayoutArea() const {
    GUIPoint a = GetAbsolutePosition();
    if (hasTextArea) {
        return {a.x + textArea.x, a.y + textArea.y, textArea.width, textArea.height};
    }
    return {a.x, a.y, size.x, size.y};
}

GUIRect GUIWindow::GetClickArea() const {
    GUIPoint a = GetAbsolutePosition();
    if (hasSelectionArea) {
        return {a.x + selectionArea.x, a.y + selectionArea.y, selectionArea.width,
                selectionArea.height};
    }
    return {a.x, a.y, size.x, size.y};
}

void GUIWindow::AlignText(float w, float h, int alignment, float offsetX, float offsetY,
                          float angle, float& x, float& y) const {
    GUIRect area = GetLayoutArea();
    float c = std::cos(angle), s = std::sin(angle);
    // When the angle's cosine or sine is negative, the text is shifted by its width or height.
    // With area x 100, width 200 and w 50, centring gives x 175.
    float shiftX = c < 0 ? w : 0, shiftY = s < 0 ? h : 0;
    if (alignment & TEXT_ALIGN_HCENTER) {
        x = area.x + (area.width - w) / 2 + shiftX;
    } else if (alignment & TEXT_ALIGN_LEFT) {
        x = area.x + shiftX;
    } else if (alignment & TEXT_ALIGN_RIGHT) {
        x = area.x + area.width - w + shiftX;
    } else {
        // With no horizontal alignment flag the caller's offset is used; the vertical case below
        // works the same way.
        x = area.x + offsetX;
    }
    if (alignment & TEXT_ALIGN_VCENTER) {
        y = area.y + (area.height - h) / 2 + shiftY;
    } else if (alignment & TEXT_ALIGN_TOP) {
        // TOP places the text at the area's largest y and BOTTOM at its smallest.
        y = area.y + area.height - h + shiftY;
    } else if (alignment & TEXT_ALIGN_BOTTOM) {
        y = area.y + shiftY;
    } else {
        y = area.y + offsetY;
    }
}

void GUIWindow::SetOrder(int newOrder) {
    order = newOrder;
    if (parent) {
        // With parent depth -10 and order 2 the depth becomes -10.02, and the recursion below
        // moves the whole subtree with it.
        SetDepthValue(parent->depth - 0.01f * float(order));
    }
    for (GUIWindow* child : children) {
        child->SetOrder(child->order);
    }
}

void GUIWindow::SetColour(const Color& c) {
    // Vertices are tinted only when the model has colours; the colour is stored either way.
    if (model && model->vertexBuffer && model->vertexBuffer->HasColors()) {
        model->vertexBuffer->SetAllColors(c);
    }
    colour = c;
}

void GUIWindow::RefreshVisibility() {
    bool was = effectiveVisible;
    // A window counts as visible only when its own flag is set and every ancestor is visible.
    effectiveVisible = (!parent || parent->effectiveVisible) && (flags & WINDOW_VISIBLE);
    // True only on the call where visibility turns on; any stale hover is cleared with it.
    justBecameVisible = effectiveVisible && !was;
    if (model) {
        model->SetActive(effectiveVisible);
    }
    if (justBecameVisible) {
        mouseOver = false;
    }
    for (GUIWindow* child : children) {
        child->RefreshVisibility();
    }
}

float GUIWindow::LayerDepth() const {
    // When several layer flags are set, back wins over middle and middle wins over front.
    if (flags & WINDOW_LAYER_BACK) {
        return -10;
    }
    if (flags & WINDOW_LAYER_MIDDLE) {
        return -20;
    }
    if (flags & WINDOW_LAYER_FRONT) {
        return -30;
    }
    return kDefaultDepth;
}

void GUIWindow::TakeLayerDepth() {
    // Children take their depth from their parent, so only a root takes a layer depth.
    if (!parent) {
        SetDepthValue(LayerDepth());
        for (GUIWindow* child : children) {
            child->SetOrder(child->order);
        }
    }
}

void GUIWindow::SetVisible(bool visible) {
    if (visible) {
        if (flags & WINDOW_VISIBLE) {
            return;
        }
        flags |= WINDOW_VISIBLE;
        RefreshVisibility();
        TakeLayerDepth();
    } else if (flags & WINDOW_VISIBLE) {
        flags &= ~unsigned(WINDOW_VISIBLE);
        RefreshVisibility();
    }
}

void GUIWindow::AddFlags(unsigned f) {
    if (flags & f) {
        return;
    }
    flags |= f;
    if (f & WINDOW_VISIBLE) {
        RefreshVisibility();
    }
    TakeLayerDepth();
}

void GUIWindow::SetParent(GUIWindow* newParent) {
    if (parent) {
        std::erase(parent->children, this);
    }
    parent = newParent;
    if (parent) {
        parent->children.push_back(this);
        // A child's layer flags are dropped, since its depth comes from its parent.
        flags &= ~kLayerFlags;
        SetDepthValue(kDefaultDepth);
        SetOrder(order);
    } else if (!(flags & kLayerFlags)) {
        SetDepthValue(kDefaultDepth);
    }
    RefreshVisibility();
}

GUIPoint GUIWindow::GetAbsolutePosition() const {
    GUIPoint p = position;
    // Positions add up along the chain: a window at (5,5) in a parent at (10,20) under a root at
    // (100,0) ends up at (115,25).
    for (const GUIWindow* w = parent; w; w = w->parent) {
        p.x += w->position.x;
        p.y += w->position.y;
    }
    return p;
}

GUIPoint GUIWindow::GetOrigin() const {
    return parent ? parent->GetAbsolutePosition() : GUIPoint{};
}

TextItem& GUIWindow::NewTextItem() {
    // Items from earlier frames are reused and reset to defaults; the list only grows when a frame
    // queues more texts than any frame before it.
    if (textCount < texts.size()) {
        *texts[textCount] = TextItem{};
    } else {
        texts.push_back(std::make_unique<TextItem>());
    }
    return *texts[textCount++];
}

void GUIWindow::AddText(GUIPoint offset, const Color& c, int alignment, int fontId,
                        const std::u16string& text, float angle, float size) {
    // An empty literal text queues nothing.
    if (text.empty()) {
        return;
    }
    TextItem& item = NewTextItem();
    item.offset = offset;
    item.colour = c;
    item.alignment = alignment;
    item.fontId = fontId;
    item.text = text;
    item.angle = angle;
    item.size = size;
    item.isKey = false;
}

void GUIWindow::AddTextKey(GUIPoint offset, const Color& c, int alignment, int fontId,
                           const std::string& key, int keyIndex, float angle, float size) {
    TextItem& item = NewTextItem();
    item.offset = offset;
    item.colour = c;
    item.alignment = alignment;
    item.fontId = fontId;
    item.key = key;
    item.keyIndex = keyIndex;
    item.angle = angle;
    item.size = size;
    item.isKey = true;
}

}  // namespace VarnelEngine
