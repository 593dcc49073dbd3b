/*
 * Builds an SDL mouse cursor from an engine Image, falling back to the system arrow, and selects,
 * frees or hides it only while SDL's video subsystem is initialised. Select and Show act on the
 * system-wide cursor, so the last cursor selected is the one seen.
 */
#include "engine/kernel/SystemCursor.h"

#include <SDL.h>

#include <vector>

#include "engine/render/Image.h"

namespace VarnelEngine {

SystemCursor::SystemCursor(const Image* picture) {
    if (!IsAvailable()) {
        return;
    }
    if (picture && !picture->IsEmpty()) {
        std::vector<std::uint8_t> rgba = picture->ToTopDownRgba();
        const int w = int(picture->GetWidth()), h = int(picture->GetHeight());
        // The surface borrows the rgba vector's memory, so the cursor must be made before that
        // vector goes out of scope at the end of the block.
        if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4,
                                                                      SDL_PIXELFORMAT_ABGR8888)) {
            handle = SDL_CreateColorCursor(surface, 0, 0);
            SDL_FreeSurface(surface);
        }
    }
    // Set before the fallback, so the system arrow never counts as coming from the picture.
    fromPicture = handle != nullptr;
    if (!handle) {
        handle = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
}

SystemCursor::~SystemCursor() {
    // Freeing is skipped once video has been shut down, which leaves no live SDL cursor to free.
    if (handle && IsAvailable()) {
        SDL_FreeCursor(handle);
    }
}

void SystemCursor::Select() const {
    if (handle) {
        SDL_SetCursor(handle);
    }
}

bool SystemCursor::IsAvailable() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void SystemCursor::Show(bool visible) {
    if (IsAvailable()) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

}  // namespace VarnelEngine
