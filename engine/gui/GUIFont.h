#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Color.h"

namespace VarnelEngine {

class Camera;
class FileBinary;
class FileManager;
class MessageManager;
class Model;
class ModelManager;
class ShaderDescriptor;

struct GUIGlyph {
    float u = 0, v = 0, du = 0, dv = 0, advance = 0;
};

// One vertex of a glyph quad as written this frame (z is always 0).
struct GUIFontVertex {
    float x = 0, y = 0;
    Color colour;
    float u = 0, v = 0;
};

// A bitmap font: glyph rectangles in a texture, laid out along a rotated baseline into a
// batch of quads. A copy shares its base font's configuration and is drawn at its own depth.
// The texture pages are loaded when the font first draws: a language's fonts are many large
// pictures of which a session shows only a few, and measuring needs only the glyph records.
class GUIFont {
public:
    static constexpr unsigned kMaxQuads = 1024;
    static constexpr unsigned kFormatVersion = 201;

    static constexpr unsigned kModelVertices = 4096;
    static constexpr unsigned kModelIndices = 6144;

    // With a model manager the font draws through a dynamic "font_model" of the GUI camera;
    // without one it only lays out and measures. The model starts without the material's
    // textures (see LoadPages).
    GUIFont(MessageManager* log, FileManager* fileManager, ModelManager* modelManager,
            Camera* camera, const ShaderDescriptor* material, const GUIFont* parent = nullptr);
    virtual ~GUIFont();

    GUIFont(const GUIFont&) = delete;
    GUIFont& operator=(const GUIFont&) = delete;

    // Reads a "VEFNT" file; errors are logged and leave the glyphs read so far.
    void Load(const std::string& fileName);
    // The glyph records of an open "VEFNT" file; throws FileError for a damaged one, keeping
    // the glyphs read before the damage.
    void Read(FileBinary& file, const std::string& fileName);

    // Loads the pages first when they are not loaded yet.
    void DrawText(float penX, float penY, float angle, const Color& colour,
                  const std::u16string& text);
    // Gives the model its material, which loads the texture pages (the base font's first for a
    // copy, so that the base keeps them while copies come and go). Missing or damaged pages are
    // reported here and drawn as the texture manager's default. Once per font; a font without
    // model or material has nothing to load.
    void LoadPages() const;
    bool ArePagesLoaded() const { return pagesLoaded; }
    // Extent of the quads DrawText would write; a negative size means the font's own.
    std::pair<float, float> MeasureText(const std::u16string& text, float angle,
                                        float size = -1) const;
    bool HasGlyph(char16_t code) const { return glyphs.count(code) != 0; }
    void AddGlyph(char16_t code, const GUIGlyph& glyph);
    void AddLowercaseAliases();

    void SetSize(float s) { size = s; }
    void SetSpaceWidth(float w) { spaceWidth = w; }
    void SetSpacing(float s) { spacing = s; }
    void SetMonospace(bool m) { monospace = m; }
    float GetSize() const { return size; }
    float GetSpaceWidth() const { return spaceWidth; }
    float GetSpacing() const { return spacing; }
    bool IsMonospace() const { return monospace; }
    float GetMaxAdvance() const { return maxAdvance; }
    const std::map<char16_t, GUIGlyph>& GetGlyphs() const { return glyphs; }

    const GUIFont* GetParent() const { return parent; }
    const ShaderDescriptor* GetMaterial() const { return material.get(); }
    float GetDepth() const { return depth; }
    void SetDepth(float d);
    Model* GetModel() const { return model; }

    // This frame's batch: four vertices per quad, six indices per quad.
    unsigned GetQuadCount() const { return quadCount; }
    unsigned GetIndexCount() const { return 6 * quadCount; }
    const std::vector<GUIFontVertex>& GetVertices() const { return vertices; }
    // The index pattern shared by every frame: two triangles per quad.
    static const std::vector<unsigned short>& GetIndexPattern();
    // End of frame: the batch goes into the model, to be drawn later in the frame, and the
    // next frame starts empty.
    void EndFrame();
    void ResetFrame();

private:
    template <typename QuadFunction>
    void Walk(const std::u16string& text, float angle, float s, QuadFunction onQuad) const;

    MessageManager* log;
    FileManager* fileManager;
    ModelManager* modelManager;
    Camera* camera;
    std::unique_ptr<ShaderDescriptor> material;
    const GUIFont* parent;
    Model* model = nullptr;
    std::map<char16_t, GUIGlyph> glyphs;
    float size = 1, spaceWidth = 1, spacing = 1;
    float maxAdvance = 0;
    bool monospace = false;
    float depth = -9;
    // The pages are a cache behind the model: loading them changes nothing a caller sees.
    mutable bool pagesLoaded = false;
    unsigned quadCount = 0;
    std::vector<GUIFontVertex> vertices;
};

}  // namespace VarnelEngine
