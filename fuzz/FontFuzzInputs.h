#pragma once

// One reading pass per input for the font reader, shared by the fuzz target and the unit test
// that replays its corpus: whatever the bytes, the reader refuses them with a FileError or
// gives glyphs that measure and lay out without fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/files/FileBinary.h"
#include "engine/gui/GUIFont.h"
#include "engine/kernel/Error.h"

namespace DewdropFuzz {

inline bool DecodeFont(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return false;
    }
    VarnelEngine::FileBinary file(data, nullptr, "fuzz\\font.fnt", false, false, true,
                                  static_cast<int>(size));
    VarnelEngine::GUIFont font(nullptr, nullptr, nullptr, nullptr, nullptr);
    bool accepted = true;
    try {
        font.Read(file, "fuzz\\font.fnt");
    } catch (const VarnelEngine::FileError&) {
        accepted = false;
    }
    // Whatever was read must be usable: measure every glyph, a missing one and an alias.
    if (font.GetGlyphs().size() > size / 22 + 1) {
        std::abort();
    }
    std::u16string text = u"Ab ?";
    for (const auto& [code, glyph] : font.GetGlyphs()) {
        text.push_back(code);
        if (text.size() > 512) {
            break;
        }
    }
    font.AddLowercaseAliases();
    font.MeasureText(text, 0);
    font.MeasureText(text, 0.5f, 22);
    return accepted;
}

}  // namespace DewdropFuzz
