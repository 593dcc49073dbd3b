/*
 * Lays text out as textured quads along a rotated baseline and hands each frame's quads to one
 * dynamic model. Glyph records come from a binary font file through Load and Read, or from
 * AddGlyph. Walk moves a pen through a string, and both DrawText and MeasureText build on it, so
 * drawn and measured extents agree. DrawText appends quads to the frame's vertex list, EndFrame
 * copies that list into the model's vertex buffer and sets the index count, and ResetFrame empties
 * it for the next frame. A font made with a parent takes the parent's glyphs at construction, and
 * its size, space width and spacing again on every draw.
 */
#include "engine/gui/GUIFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"

namespace VarnelEngine {

GUIFont::GUIFont(MessageManager* log, FileManager* fileManager, ModelManager* modelManager,
                 Camera* camera, const ShaderDescriptor* materialDescriptor, const GUIFont* parent)
    : log(log),
      fileManager(fileManager),
      modelManager(modelManager),
      camera(camera),
      material(materialDescriptor ? std::make_unique<ShaderDescriptor>(*materialDescriptor)
                                  : nullptr),
      parent(parent) {
    // Four vertices per quad, so the list stays within this reserve as long as DrawText keeps to
    // kMaxQuads.
    vertices.reserve(4 * kMaxQuads);
    if (modelManager) {
        using namespace ModelFlags;
        // The default material until LoadPages: no texture is read yet.
        model = modelManager->CreateEmpty(
            kTriangleList | kVertexColors | kFarFirst | kNoViewDepth | kVertexUsage, kModelVertices,
            kModelIndices, nullptr, camera);
        model->name = "font_model";
        model->overlapsItself = true;
        model->ClearFlags(kLighting | kDepthTest);
        // The index buffer is written once here with the fixed two-triangles-per-quad pattern;
        // later frames change only the vertices and the index count, which stays 0 until the first
        // EndFrame.
        const auto& pattern = GetIndexPattern();
        for (unsigned i = 0; i < kModelIndices; ++i) {
            model->indexBuffer->SetIndex(i, pattern[i]);
        }
        model->SetIndexCount(0);
        // Text may lie anywhere on the screen (rotated text even beyond it).
        model->box = BoundingBox({-2000, -2000, -1}, {3000, 3000, 1});
        model->viewDepth = depth;
        model->SetActive(parent != nullptr);  // a base font draws nothing itself
    }
    // Glyphs, maxAdvance and monospace are taken only here, so glyphs added to the base later do
    // not reach an existing copy; size, space width and spacing are refreshed in DrawText.
    if (parent) {
        glyphs = parent->glyphs;
        size = parent->size;
        spaceWidth = parent->spaceWidth;
        spacing = parent->spacing;
        maxAdvance = parent->maxAdvance;
        monospace = parent->monospace;
    }
}

GUIFont::~GUIFont() {
    if (model && modelManager) {
        modelManager->Remove(model);
    }
}

void GUIFont::LoadPages() const {
    if (pagesLoaded) {
        return;
    }
    // Set before the parent's call so that any repeated call returns at once; the parent's pages
    // load before this font replaces its own material.
    pagesLoaded = true;
    if (parent) {
        parent->LoadPages();
    }
    if (model && material) {
        model->ReplaceShaderDescriptor(*material);
    }
}

void GUIFont::SetDepth(float d) {
    depth = d;
    if (model) {
        model->viewDepth = d;
    }
}

void GUIFont::EndFrame() {
    if (model) {
        VertexBuffer& vb = *model->vertexBuffer;
        // The buffer holds kModelVertices = 4 * kMaxQuads vertices, so this clamp keeps the writes
        // inside it.
        unsigned count = std::min<unsigned>(unsigned(vertices.size()), vb.GetVertexCount());
        // The same text as last frame leaves the buffer untouched: nothing to copy again.
        auto same = [&](unsigned i) {
            const GUIFontVertex& v = vertices[i];
            float u = 0, w = 0;
            vb.GetTexCoord(i, u, w);
            return vb.GetPosition(i) == Vector3(v.x, v.y, 0) &&
                   vb.GetColorArgb(i) == VertexBuffer::ToArgb(v.colour) && u == v.u && w == v.v;
        };
        // Only the leading run of unchanged vertices is skipped; from the first difference on,
        // every vertex is rewritten. Example: if only the third quad's colour changed, vertices 0
        // to 7 stay and vertices 8 onward are copied.
        unsigned first = 0;
        while (first < count && same(first)) {
            ++first;
        }
        for (unsigned i = first; i < count; ++i) {
            const GUIFontVertex& v = vertices[i];
            vb.SetPosition(i, {v.x, v.y, 0});
            vb.SetColorArgb(i, VertexBuffer::ToArgb(v.colour));
            vb.SetTexCoord(i, v.u, v.v);
        }
        // Vertices past this frame's count keep last frame's values in the buffer, but the index
        // count limits drawing to this frame's quads.
        model->SetIndexCount(6 * quadCount);
    }
    ResetFrame();
}

const std::vector<unsigned short>& GUIFont::GetIndexPattern() {
    // Built once, on first use. Quad k uses base b = 4k with the offsets 0,1,2 and 2,1,3, so quad
    // 1 gives 4,5,6,6,5,7, matching DrawText's corner order (0,h), (0,0), (w,h), (w,0).
    static const std::vector<unsigned short> pattern = [] {
        std::vector<unsigned short> p;
        p.reserve(6 * kMaxQuads);
        for (unsigned b = 0; b < 4 * kMaxQuads; b += 4) {
            for (unsigned d : {0u, 1u, 2u, 2u, 1u, 3u}) {
                p.push_back(static_cast<unsigned short>(b + d));
            }
        }
        return p;
    }();
    return pattern;
}

void GUIFont::Load(const std::string& fileName) {
    try {
        auto file = fileManager->OpenBinary(fileName, false, true);
        Read(*file, fileName);
        file->Close();
    } catch (const FileError& e) {
        // A FileError from opening or reading ends the load; glyphs already added stay, and the
        // message goes to the log.
        log->Error(e.text);
    }
}

void GUIFont::Read(FileBinary& file, const std::string& fileName) {
    // The header is a 32-bit total size that must equal the file's size, five magic bytes, and a
    // 32-bit version that must equal kFormatVersion.
    auto storedSize = file.ReadValue<std::uint32_t>();
    char magic[5];
    file.Read(5, magic);
    auto version = file.ReadValue<std::uint32_t>();
    if (std::memcmp(magic, "VEFNT", 5) != 0 || storedSize != std::uint32_t(file.GetSize())) {
        throw FileError("Incorrect \"" + fileName + "\" file format");
    }
    if (version != kFormatVersion) {
        throw FileError("Incorrect \"" + fileName + "\" format version, current is " +
                        std::to_string(kFormatVersion));
    }
    auto count = file.ReadValue<std::uint32_t>();
    // Each record is a 16-bit character code followed by five floats: u, v, du, dv and advance.
    for (std::uint32_t i = 0; i < count; ++i) {
        auto code = file.ReadValue<std::uint16_t>();
        GUIGlyph g;
        g.u = file.ReadValue<float>();
        g.v = file.ReadValue<float>();
        g.du = file.ReadValue<float>();
        g.dv = file.ReadValue<float>();
        g.advance = file.ReadValue<float>();
        AddGlyph(char16_t(code), g);
    }
}

void GUIFont::AddGlyph(char16_t code, const GUIGlyph& glyph) {
    // A code already present keeps its first glyph, and maxAdvance grows only for glyphs that were
    // actually inserted.
    if (glyphs.emplace(code, glyph).second) {
        maxAdvance = std::max(maxAdvance, glyph.advance);
    }
}

void GUIFont::AddLowercaseAliases() {
    // Aliases are gathered first and inserted afterwards, so the loop sees only the loaded glyphs.
    // A lowercase code already present is left alone. When two codes lower to the same code, the
    // first in map order wins because emplace keeps it. maxAdvance needs no update, since each
    // alias repeats an advance already counted.
    std::vector<std::pair<char16_t, GUIGlyph>> aliases;
    for (const auto& [code, glyph] : glyphs) {
        auto lower = char16_t(std::towlower(wint_t(code)));
        if (lower != code && !glyphs.count(lower)) {
            aliases.emplace_back(lower, glyph);
        }
    }
    for (const auto& [code, glyph] : aliases) {
        glyphs.emplace(code, glyph);
    }
}

template <typename QuadFunction>
void GUIFont::Walk(const std::u16string& text, float angle, float s, QuadFunction onQuad) const {
    // The pen moves along (cos angle, sin angle); onQuad receives the pen position before the
    // character, relative to the text's start.
    float c = std::cos(angle), sn = std::sin(angle);
    float px = 0, py = 0;  // pen relative to the start
    auto advance = [&](float d) {
        px += d * c;
        py += d * sn;
    };
    float cell = maxAdvance * s * spacing;
    for (char16_t ch : text) {
        auto it = glyphs.find(ch);
        const GUIGlyph* g = it == glyphs.end() ? nullptr : &it->second;
        // In monospace mode each character takes a cell of maxAdvance * s * spacing with the glyph
        // centred in it. Example: maxAdvance 10, advance 6, s 2 and spacing 1 give 4, then 12,
        // then 4, which is 20 in all and equals the cell.
        if (monospace) {
            if (!g) {
                onQuad(ch, nullptr, px, py, c, sn);
                advance(cell);
                continue;
            }
            float half = (maxAdvance - g->advance) * s * spacing / 2;
            advance(half);
            onQuad(ch, g, px, py, c, sn);
            advance(g->advance * s * spacing);
            advance(half);
        } else {
            onQuad(ch, g, px, py, c, sn);
            // A character without a glyph advances by spaceWidth * s, with no spacing factor.
            advance(g ? g->advance * s * spacing : spaceWidth * s);
        }
    }
}

namespace {
bool WritesQuad(char16_t ch, const GUIGlyph* g) {
    // Missing glyphs, newline (code 10) and whitespace write no quad, but Walk still moves the pen
    // past them.
    return g && ch != 10 && !std::iswspace(wint_t(ch));
}
}  // namespace

void GUIFont::DrawText(float penX, float penY, float angle, const Color& colour,
                       const std::u16string& text) {
    // A copy re-reads these on every draw, so settings changed on the base font show up in its
    // copies.
    if (parent) {
        size = parent->size;
        spaceWidth = parent->spaceWidth;
        spacing = parent->spacing;
    }
    LoadPages();
    float s = size;
    Walk(text, angle, s,
         [&](char16_t ch, const GUIGlyph* g, float px, float py, float c, float sn) {
             // Past kMaxQuads, further characters are dropped for this frame while the pen keeps
             // moving.
             if (quadCount >= kMaxQuads || !WritesQuad(ch, g)) {
                 return;
             }
             // The quad width is the glyph's advance times the size, without spacing; the height
             // is the size.
             float w = g->advance * s, h = s;
             const float corners[4][4] = {{0, h, g->u, g->v + g->dv},
                                          {0, 0, g->u, g->v},
                                          {w, h, g->u + g->du, g->v + g->dv},
                                          {w, 0, g->u + g->du, g->v}};
             for (const auto& k : corners) {
                 GUIFontVertex vx;
                 // Each corner (k[0], k[1]) is rotated by the angle and added to the pen: x = penX
                 // + px + kx·cos − ky·sin, y = penY + py + kx·sin + ky·cos.
                 vx.x = penX + px + k[0] * c - k[1] * sn;
                 vx.y = penY + py + k[0] * sn + k[1] * c;
                 vx.colour = colour;
                 vx.u = k[2];
                 vx.v = k[3];
                 vertices.push_back(vx);
             }
             ++quadCount;
         });
}

std::pair<float, float> GUIFont::MeasureText(const std::u16string& text, float angle,
                                             float sizeOverride) const {
    // An empty text has no extent (callers place carets at its start).
    if (text.empty()) {
        return {0.0f, 0.0f};
    }
    // The starting bounds of ±10000 give way to the first point, since every character adds at
    // least one point.
    float s = sizeOverride < 0 ? size : sizeOverride;
    float minX = 10000, minY = 10000, maxX = -10000, maxY = -10000;
    auto grow = [&](float x, float y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    };
    Walk(text, angle, s,
         [&](char16_t ch, const GUIGlyph* g, float px, float py, float c, float sn) {
             // A character without a quad adds only its pen point. Example: two spaces with
             // spaceWidth 1 and size 1 at angle 0 add the points (0,0) and (1,0), giving an extent
             // of (1, 0).
             if (!WritesQuad(ch, g)) {
                 grow(px, py);
                 return;
             }
             float w = g->advance * s, h = s;
             for (auto [x, y] : {std::pair{0.0f, h}, {0.0f, 0.0f}, {w, h}, {w, 0.0f}}) {
                 grow(px + x * c - y * sn, py + x * sn + y * c);
             }
         });
    // The extent is the axis-aligned box around the rotated corners, not the text's length along
    // its baseline.
    return {maxX - minX, maxY - minY};
}

void GUIFont::ResetFrame() {
    quadCount = 0;
    vertices.clear();
}

}  // namespace VarnelEngine
