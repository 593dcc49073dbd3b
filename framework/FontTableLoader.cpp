/*
 * Parses a font table and hands each entry to the font manager. The file holds a font count and
 * the console font id. Each font then has three words (font file, colour texture, alpha texture),
 * three floats (size, space width, spacing) and two int flags (lowercase aliases, monospace). A
 * FileError is logged and ends the parse.
 */
#include "framework/FontTableLoader.h"

#include "engine/files/FileManager.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIFontManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/ShaderDescriptor.h"

namespace GameFramework {

using namespace VarnelEngine;

FontTableLoader::FontTableLoader(MessageManager* log, FileManager* fileManager,
                                 GUIFontManager* fontManager)
    : log(log), fileManager(fileManager), fontManager(fontManager) {}

int FontTableLoader::Load(const std::string& languageCode) {
    return LoadFile("data\\ui\\fonts\\" + languageCode + ".ini");
}

int FontTableLoader::LoadFile(const std::string& path) {
    int consoleFont = 0;
    try {
        auto file = fileManager->OpenTextual(path, false);
        // Skips empty reads and returns the first non-empty word; a failed read ends the loop with
        // whatever it left in w.
        auto word = [&] {
            std::string w;
            while (file->ReadString(w, true) && w.empty()) {
            }
            return w;
        };
        int count = file->ReadInt();
        consoleFont = file->ReadInt();
        // A bad count is clamped rather than fatal: -3 loads no fonts, and 100 loads at most 64.
        if (count < 0 || count > kMaxFonts) {
            log->Error("Incorrect \"" + path + "\" font count " + std::to_string(count));
            count = count < 0 ? 0 : kMaxFonts;
        }
        for (int i = 0; i < count && !file->IsAtEnd(); ++i) {
            std::string fontFile = word();
            if (fontFile.empty()) {
                break;  // fewer entries than announced
            }
            std::string colourTexture = word();
            std::string alphaTexture = word();
            float size = file->ReadFloat();
            float spaceWidth = file->ReadFloat();
            float spacing = file->ReadFloat();
            int lowercase = file->ReadInt();
            int monospace = file->ReadInt();
            ShaderDescriptor material =
                ShaderDescriptor::MakeTextureDescriptor(colourTexture, alphaTexture);
            // The entry's position in the table becomes its font id.
            GUIFont* font =
                fontManager->LoadFont(i, FileManager::MakeDataPath(fontFile), &material);
            font->SetSize(size);
            font->SetSpaceWidth(spaceWidth);
            font->SetSpacing(spacing);
            font->SetMonospace(monospace != 0);
            if (lowercase != 0) {
                font->AddLowercaseAliases();
            }
        }
        file->Close();
    } catch (const FileError& e) {
        log->Error(e.text);
    }
    // After a FileError this is whatever console id was read before it, or 0.
    return consoleFont;
}

}  // namespace GameFramework
