/*
 * Switches the game between a drawn GUI cursor and the system cursor. The constructor binds
 * ui_custom_cursor to customCursor and hides the system cursor. AddCursor fills the entry that
 * SelectCursor makes current. Show and Update send visibility either to the GUI cursor or to the
 * controls flag and system cursor, depending on customActive.
 */
#include "framework/GUIGameCursorBase.h"

#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/SystemCursor.h"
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
        // GUI cursors are borrowed: they are only taken off the GUI manager if it still holds
        // them, and never deleted.
        if (guiManager && guiManager->HasCursor(entry.gui)) {
            guiManager->RemoveCursor(entry.gui);
        }
    }
    if (config) {
        config->Unregister("ui_custom_cursor");
    }
}

std::unique_ptr<SystemCursor> GUIGameCursorBase::LoadSystemCursor() {
    // Returns null where the platform has no system cursor; a failed picture load still yields a
    // cursor, with a warning.
    if (!SystemCursor::IsAvailable()) {
        return nullptr;
    }
    Image image(log);
    const bool loaded =
        fileManager && image.Load(*fileManager, kSystemCursorPicture, log) && !image.IsEmpty();
    auto cursor = std::make_unique<SystemCursor>(loaded ? &image : nullptr);
    if (!cursor->IsFromPicture()) {
        log->Warning("Failed to create the system cursor from \"" +
                     std::string(kSystemCursorPicture) + "\", using the arrow");
    }
    return cursor;
}

void GUIGameCursorBase::ShowSystemCursor(bool visible) {
    SystemCursor::Show(visible);
}

void GUIGameCursorBase::AddCursor(GUICursor* cursor) {
    if (cursor) {
        cursor->visible = false;
    }
    // Every call fills entry 0, replacing both its system cursor and its GUI cursor.
    CursorEntry& entry = cursors[0];
    entry.system.reset();
    entry.gui = cursor;
    entry.system = LoadSystemCursor();
}

void GUIGameCursorBase::SelectCursor(int id) {
    auto it = cursors.find(id);
    if (it == cursors.end()) {
        return;
    }
    // Visibility moves with the selection: a shown GUI cursor is hidden and the newly selected one
    // is shown in its place. Unknown ids change nothing.
    bool swapShown = customActive && current && current->gui && current->gui->visible;
    if (swapShown) {
        current->gui->visible = false;
    }
    current = &it->second;
    if (swapShown && current->gui) {
        current->gui->visible = true;
    }
    if (current->system) {
        current->system->Select();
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
    // The mode switch is checked only while the cursor is visible. Example: going from custom to
    // system hides the GUI cursor, then sets controls->cursorVisible and shows the system cursor.
    if (config && config->IsChanged("ui_custom_cursor")) {
        Show(false);
        customActive = customCursor;
        Show(true);
    }
    return true;
}

}  // namespace GameFramework
