/*
 * Writes every message to standard error first and shows an SDL message box only when asked to and
 * when a display exists.
 */
#include "engine/kernel/MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "engine/kernel/Window.h"

namespace VarnelEngine {

namespace {
void ShowBox(Uint32 kind, const std::string& caption, const std::string& text, bool showBox) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // Flushed at once so the text is out before the box blocks, or before a crash.
    std::fflush(stderr);
    // Without a display there is nobody to click the box away.
    if (showBox && Window::HasDisplay()) {
        SDL_ShowSimpleMessageBox(kind, caption.c_str(), text.c_str(), nullptr);
    }
}
}  // namespace

void ShowErrorBox(const std::string& caption, const std::string& text, bool showBox) {
    ShowBox(SDL_MESSAGEBOX_ERROR, caption, text, showBox);
}

void ShowWarningBox(const std::string& caption, const std::string& text, bool showBox) {
    ShowBox(SDL_MESSAGEBOX_WARNING, caption, text, showBox);
}

}  // namespace VarnelEngine
