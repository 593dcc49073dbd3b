#include "framework/GUIGameCursorBase.h"

#include <SDL.h>

#include <vector>

#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/Image.h"

namespace GameFramework {

using namespace VarnelEngine;

GUIGameCursorBase::GUIGameCursorBase(MessageManager* log, Window* window, Config* config,
                                     GUIManager* guiManager, Controls* controls,
                                     FileManager* fileManager)
    : log(log),
      window(window),
      config(config),
      guiManager(guiManager),
      controls(controls),
      fileManager(fileManager) {
    if (config) {
        config->Register("ui_custom_cursor", ConfigType::Bool, "1", true, &customCursor, true);
    }
    customActive = customCursor;
    controls->cursorVisible = false;
    ShowSystemCursor(false);
}

GUIGameCursorBase::~GUIGameCursorBase() {
    for (auto& [id, entry] : cursors) {
        if (guiManager && guiManager->HasCursor(entry.gui)) {
            guiManager->RemoveCursor(entry.gui);
        }
        if (entry.system && SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_FreeCursor(entry.system);
        }
    }
    if (config) {
        config->Unregister("ui_custom_cursor");
    }
}

SDL_Cursor* GUIGameCursorBase::LoadSystemCursor() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return nullptr;
    }
    SDL_Cursor* cursor = nullptr;
    Image image(log);
    if (fileManager && image.Load(*fileManager, kSystemCursorPicture, log) && !image.IsEmpty()) {
        unsigned w = image.GetWidth(), h = image.GetHeight(), bytes = image.GetBytesPerPixel();
        std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
        for (unsigned row = 0; row < h; ++row) {
            for (unsigned col = 0; col < w; ++col) {
                const std::uint8_t* p = image.PixelAt(col, h - 1 - row);  // top row first
                std::uint8_t* q = &rgba[(std::size_t(row) * w + col) * 4];
                q[0] = p[0];
                q[1] = bytes >= 3 ? p[1] : p[0];
                q[2] = bytes >= 3 ? p[2] : p[0];
                q[3] = bytes == 4 ? p[3] : 255;
            }
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            rgba.data(), int(w), int(h), 32, int(w * 4), SDL_PIXELFORMAT_ABGR8888);
        if (surface) {
            cursor = SDL_CreateColorCursor(surface, 0, 0);
            SDL_FreeSurface(surface);
        }
    }
    if (!cursor) {
        log->Warning("Failed to create the system cursor from \"" +
                     std::string(kSystemCursorPicture) + "\", using the arrow");
        cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
    return cursor;
}

void GUIGameCursorBase::ShowSystemCursor(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

void GUIGameCursorBase::AddCursor(GUICursor* cursor) {
    if (cursor) {
        cursor->visible = false;
    }
    CursorEntry& entry = cursors[0];
    if (entry.system && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_FreeCursor(entry.system);
    }
    entry.gui = cursor;
    entry.system = LoadSystemCursor();
}

void GUIGameCursorBase::SelectCursor(int id) {
    auto it = cursors.find(id);
    if (it == cursors.end()) {
        return;
    }
    bool swapShown = customActive && current && current->gui && current->gui->visible;
    if (swapShown) {
        current->gui->visible = false;
    }
    current = &it->second;
    if (swapShown && current->gui) {
        current->gui->visible = true;
    }
    if (current->system) {
        SDL_SetCursor(current->system);
    }
}

void GUIGameCursorBase::Show(bool visible) {
    if (customActive && current) {
        if (current->gui) {
            current->gui->visible = visible;
        }
        return;
    }
    controls->cursorVisible = visible;
    ShowSystemCursor(visible);
}

bool GUIGameCursorBase::Update() {
    bool visible =
        customActive && current ? current->gui && current->gui->visible : controls->cursorVisible;
    if (!visible) {
        return false;
    }
    if (config && config->IsChanged("ui_custom_cursor")) {
        Show(false);
        customActive = customCursor;
        Show(true);
    }
    return true;
}

}  // namespace GameFramework
