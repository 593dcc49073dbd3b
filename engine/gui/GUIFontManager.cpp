/*
 * Keeps base fonts by id and makes copies on demand so that text sits just in front of the window
 * that draws it. GetFontForDepth finds or creates a copy of a base font at the window's depth
 * minus 0.005, sharing the base's material. EndFrame drops the copies that drew nothing, then lets
 * every font flush its batch.
 */
#include "engine/gui/GUIFontManager.h"

#include <cmath>

#include "engine/gui/GUIWindow.h"

namespace VarnelEngine {

GUIFontManager::GUIFontManager(MessageManager* log, FileManager* fileManager,
                               ModelManager* modelManager, Camera* camera)
    : log(log), fileManager(fileManager), modelManager(modelManager), camera(camera) {}

GUIFont* GUIFontManager::LoadFont(int id, const std::string& fileName,
                                  const ShaderDescriptor* material) {
    auto font = std::make_unique<GUIFont>(log, fileManager, modelManager, camera, material);
    font->Load(fileName);
    GUIFont* result = font.get();
    // The duplicate is kept in orphans so that the returned pointer stays owned and valid.
    if (fonts.count(id)) {
        orphans.push_back(std::move(font));
    } else {
        fonts.emplace(id, std::move(font));
    }
    return result;
}

GUIFont* GUIFontManager::GetFont(int id) const {
    auto it = fonts.find(id);
    return it == fonts.end() ? nullptr : it->second.get();
}

GUIFont* GUIFontManager::GetFontForWindow(int id, const GUIWindow& window) {
    return GetFontForDepth(id, window.GetDepth());
}

GUIFont* GUIFontManager::GetFontForDepth(int id, float windowDepth) {
    GUIFont* base = GetFont(id);
    if (!base) {
        return nullptr;
    }
    for (auto& copy : copies) {
        // Example: a window depth of -5 gives a copy at -5.005; a later call with -5 finds that
        // copy, because -5.005 + 0.005 - (-5) lies within 0.0001.
        if (copy->GetParent() == base &&
            std::fabs(copy->GetDepth() + 0.005f - windowDepth) < 0.0001f) {
            return copy.get();
        }
    }
    copies.push_back(std::make_unique<GUIFont>(log, fileManager, modelManager, camera,
                                               base->GetMaterial(), base));
    copies.back()->SetDepth(windowDepth - 0.005f);
    return copies.back().get();
}

bool GUIFontManager::GetTextPosition(const GUIWindow& window, int fontId,
                                     const std::u16string& text, int alignment, float offsetX,
                                     float offsetY, float angle, float size, float& x,
                                     float& y) const {
    GUIFont* font = GetFont(fontId);
    if (!font) {
        return false;
    }
    auto extent = font->MeasureText(text, angle, size);
    window.AlignText(extent.first, extent.second, alignment, offsetX, offsetY, angle, x, y);
    return true;
}

void GUIFontManager::EndFrame() {
    // This runs before the fonts' EndFrame, which resets quadCount, so a copy survives only if it
    // drew text this frame; a depth that was dropped is recreated on its next request.
    std::erase_if(copies, [](const auto& copy) { return copy->GetQuadCount() == 0; });
    for (auto& [id, font] : fonts) {
        font->EndFrame();
    }
    for (auto& copy : copies) {
        copy->EndFrame();
    }
}

}  // namespace VarnelEngine
