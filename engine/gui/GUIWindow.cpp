#include "engine/gui/GUIWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUITextManager.h"

namespace VarnelEngine {

GUIWindow::GUIWindow(MessageManager* log, GUIFontManager* fontManager, GUITextManager* textManager,
                     unsigned requestedFlags, GUIPoint position, GUIPoint size,
                     GUIWindow* parentWindow)
    : log(log), fontManager(fontManager), textManager(textManager) {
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
    for (GUIWindow* child : children) {
        child->parent = nullptr;
        if (!(child->flags & kLayerFlags)) {
            child->depth = kDefaultDepth;
        }
        child->SetOrder(child->order);
        child->RefreshVisibility();
    }
    children.clear();
}

bool GUIWindow::Update(GUIPoint point, bool, bool) {
    mouseOver = false;
    if (!effectiveVisible) {
        return false;
    }
    GUIRect r = GetClickArea();
    mouseOver =
        r.x < point.x && point.x < r.x + r.width && r.y < point.y && point.y < r.y + r.height;
    return true;
}

bool GUIWindow::Render() {
    if (!effectiveVisible) {
        textCount = 0;
        return false;
    }
    for (unsigned i = 0; i < textCount; ++i) {
        TextItem& item = *texts[i];
        if (item.isKey && textManager) {
            item.text = textManager->GetText(item.key, item.keyIndex);
        }
        GUIFont* base = fontManager ? fontManager->GetFont(item.fontId) : nullptr;
        if (!base) {
            continue;
        }
        float savedSize = base->GetSize();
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
    float shiftX = c < 0 ? w : 0, shiftY = s < 0 ? h : 0;
    if (alignment & TEXT_ALIGN_HCENTER) {
        x = area.x + (area.width - w) / 2 + shiftX;
    } else if (alignment & TEXT_ALIGN_LEFT) {
        x = area.x + shiftX;
    } else if (alignment & TEXT_ALIGN_RIGHT) {
        x = area.x + area.width - w + shiftX;
    } else {
        x = area.x + offsetX;
    }
    if (alignment & TEXT_ALIGN_VCENTER) {
        y = area.y + (area.height - h) / 2 + shiftY;
    } else if (alignment & TEXT_ALIGN_TOP) {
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
        depth = parent->depth - 0.01f * float(order);
    }
    for (GUIWindow* child : children) {
        child->SetOrder(child->order);
    }
}

void GUIWindow::SetColour(const Color& c) {
    if (flags & WINDOW_COLOURED) {
        colour = c;
    }
}

void GUIWindow::RefreshVisibility() {
    bool was = effectiveVisible;
    effectiveVisible = (!parent || parent->effectiveVisible) && (flags & WINDOW_VISIBLE);
    justBecameVisible = effectiveVisible && !was;
    if (justBecameVisible) {
        mouseOver = false;
    }
    for (GUIWindow* child : children) {
        child->RefreshVisibility();
    }
}

float GUIWindow::LayerDepth() const {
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
    if (!parent) {
        depth = LayerDepth();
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
        flags &= ~kLayerFlags;
        depth = kDefaultDepth;
        SetOrder(order);
    } else if (!(flags & kLayerFlags)) {
        depth = kDefaultDepth;
    }
    RefreshVisibility();
}

GUIPoint GUIWindow::GetAbsolutePosition() const {
    GUIPoint p = position;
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
    if (textCount < texts.size()) {
        *texts[textCount] = TextItem{};
    } else {
        texts.push_back(std::make_unique<TextItem>());
    }
    return *texts[textCount++];
}

void GUIWindow::AddText(GUIPoint offset, const Color& c, int alignment, int fontId,
                        const std::u16string& text, float angle, float size) {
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
