#pragma once

#include <string>
#include <vector>

namespace Dewdrop {

// The text tables and sounds the game loads at start-up, kept in one place so that the game
// and the content audit read the same lists.
class GameContentLists {
public:
    struct Sound {
        int id;
        const char* folder;  // below "audio\"
        const char* file;    // without extension: ".wav" when present, else ".ogg"
        unsigned copies;
        bool looping;
    };
    struct Track {
        int id;
        const char* file;  // below "audio\music\"
    };

    // Text tables below "ui\texts\<code>\", in load order ("common" first).
    static const std::vector<std::string>& TextFiles();
    static const std::vector<Sound>& Sounds();
    static const std::vector<Track>& Tracks();
    // Sounds of the GUI controls below "audio\menu\" (select, click, typing).
    static const std::vector<const char*>& GuiSounds();
};

}  // namespace Dewdrop
