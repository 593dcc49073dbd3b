#include "engine/kernel/MessageBox.h"

#include <SDL.h>

#include <cstdio>

namespace VarnelEngine {

void ShowErrorBox(const std::string& caption, const std::string& text, bool showBox) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (showBox) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
    }
}

}  // namespace VarnelEngine
