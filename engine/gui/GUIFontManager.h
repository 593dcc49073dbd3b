#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUIFont.h"

namespace VarnelEngine {

class Camera;
class FileManager;
class GUIWindow;
class MessageManager;
class ModelManager;
class ShaderDescriptor;

// Base fonts by id, and one copy per font and window depth so that text lies just in front
// of the window that draws it.
class GUIFontManager {
public:
    GUIFontManager(MessageManager* log, FileManager* fileManager,
                   ModelManager* modelManager = nullptr, Camera* camera = nullptr);
    virtual ~GUIFontManager() = default;

    // An id already taken keeps its old font; the new one is returned all the same (and owned
    // here), also when reading failed.
    GUIFont* LoadFont(int id, const std::string& fileName, const ShaderDescriptor* material);
    GUIFont* GetFont(int id) const;
    GUIFont* GetFontForWindow(int id, const GUIWindow& window);
    GUIFont* GetFontForDepth(int id, float windowDepth);
    // Pen position of a whole text in a window by the window's alignment rule.
    bool GetTextPosition(const GUIWindow& window, int fontId, const std::u16string& text,
                         int alignment, float offsetX, float offsetY, float angle, float size,
                         float& x, float& y) const;
    void EndFrame();

    const std::vector<std::unique_ptr<GUIFont>>& GetCopies() const { return copies; }
    std::size_t GetFontCount() const { return fonts.size(); }

private:
    MessageManager* log;
    FileManager* fileManager;
    ModelManager* modelManager;
    Camera* camera;
    std::map<int, std::unique_ptr<GUIFont>> fonts;
    std::vector<std::unique_ptr<GUIFont>> orphans;  // fonts whose id was taken
    std::vector<std::unique_ptr<GUIFont>> copies;
};

}  // namespace VarnelEngine
