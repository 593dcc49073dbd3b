/*
 * Declares the cursor switcher: an ordered map of entries, each pairing an owned system cursor
 * with a borrowed GUI cursor, plus a pointer to the selected entry.
 */
#pragma once

#include <map>
#include <memory>

namespace VarnelEngine {
class Config;
class Controls;
class FileManager;
class GUICursor;
class GUIManager;
class MessageManager;
class SystemCursor;
class Window;
}  // namespace VarnelEngine

namespace GameFramework {

// The game's mouse cursor: the drawn GUI cursor or the system cursor, chosen by
// "ui_custom_cursor".
class GUIGameCursorBase {
public:
    // The picture that LoadSystemCursor reads on every AddCursor call.
    static constexpr const char* kSystemCursorPicture = "data\\ui\\cursors\\system_cursor.tga";

    GUIGameCursorBase(VarnelEngine::MessageManager* log, VarnelEngine::Window* window,
                      VarnelEngine::Config* config, VarnelEngine::GUIManager* guiManager,
                      VarnelEngine::Controls* controls, VarnelEngine::FileManager* fileManager);
    virtual ~GUIGameCursorBase();

    GUIGameCursorBase(const GUIGameCursorBase&) = delete;
    GUIGameCursorBase& operator=(const GUIGameCursorBase&) = delete;

    // False when the cursor is hidden.
    virtual bool Update();
    virtual void Show(bool visible);

    void AddCursor(VarnelEngine::GUICursor* cursor);
    void SelectCursor(int id);

    bool IsCustomActive() const { return customActive; }

private:
    struct CursorEntry {
        std::unique_ptr<VarnelEngine::SystemCursor> system;
        VarnelEngine::GUICursor* gui = nullptr;
    };
    std::unique_ptr<VarnelEngine::SystemCursor> LoadSystemCursor();
    void ShowSystemCursor(bool visible);

    VarnelEngine::MessageManager* log;
    VarnelEngine::Window* window;
    VarnelEngine::Config* config;
    VarnelEngine::GUIManager* guiManager;
    VarnelEngine::Controls* controls;
    VarnelEngine::FileManager* fileManager;
    // Written through the config registration; customActive copies it only in the constructor and
    // in Update.
    bool customCursor = true;
    bool customActive = true;
    std::map<int, CursorEntry> cursors;
    // Points into cursors; map nodes do not move on insertion, so the pointer stays valid. It is
    // null until SelectCursor finds an entry, and until then Show and Update use the controls
    // flag.
    CursorEntry* current = nullptr;
};

}  // namespace GameFramework
