#pragma once

#include <string>

namespace VarnelEngine {
class FileManager;
class GUIFontManager;
class MessageManager;
}  // namespace VarnelEngine

namespace GameFramework {

// Reads a language's font table ("data\ui\fonts\" + code + ".ini") and loads its fonts.
class FontTableLoader {
public:
    // More fonts than this in a table are taken as a damaged file.
    static constexpr int kMaxFonts = 64;

    FontTableLoader(VarnelEngine::MessageManager* log, VarnelEngine::FileManager* fileManager,
                    VarnelEngine::GUIFontManager* fontManager);

    // Returns the console's font id (0 when the table cannot be read).
    int Load(const std::string& languageCode);
    int LoadFile(const std::string& path);

private:
    VarnelEngine::MessageManager* log;
    VarnelEngine::FileManager* fileManager;
    VarnelEngine::GUIFontManager* fontManager;
};

}  // namespace GameFramework
