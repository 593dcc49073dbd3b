#pragma once

struct SDL_Cursor;

namespace VarnelEngine {

class Image;

// The system's mouse cursor picture. Without a video system (headless runs) there is none
// and nothing here acts.
class SystemCursor {
public:
    // A colour cursor of the picture with its hot spot at the top left; the system's arrow
    // when there is no picture or the system refuses it (IsFromPicture tells).
    explicit SystemCursor(const Image* picture);
    ~SystemCursor();

    SystemCursor(const SystemCursor&) = delete;
    SystemCursor& operator=(const SystemCursor&) = delete;

    bool IsValid() const { return handle != nullptr; }
    bool IsFromPicture() const { return fromPicture; }
    // Makes this the cursor the system shows.
    void Select() const;

    static bool IsAvailable();
    // Shows or hides the system cursor.
    static void Show(bool visible);

private:
    SDL_Cursor* handle = nullptr;
    bool fromPicture = false;
};

}  // namespace VarnelEngine
