#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Surface;
struct SDL_Window;

namespace VarnelEngine {

class Config;
class Image;
class MessageManager;

// A rectangle in pixels, origin top left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The one top-level window, an SDL window with OpenGL. Windowed: the client area starts as
// width × height; the player may resize or maximise it, and the picture is letterboxed into
// it as in fullscreen. Fullscreen: a borderless desktop-sized window in which the picture of
// width × height is shown in the largest centred rectangle of its shape; the display mode
// is never switched. width and height give the picture's logical size (the mode's), which
// the cursor maps into whatever the real pixels are.
class Window {
public:
    // The smallest client area the player can drag the window to.
    static constexpr int kMinimumWidth = 320, kMinimumHeight = 240;

    // parentWindow must be null: child windows do not exist on this platform.
    Window(MessageManager* log, Config* config, const std::string& title, void* parentWindow,
           int iconId, bool minimizeOnFocusLoss, unsigned width, unsigned height, bool fullscreen,
           bool centered, int x, int y);
    virtual ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window procedure: close and quit requests, focus, minimise and restore, the
    // maximise request, key events for text entry. Listeners (the controls) see every event
    // afterwards.
    void HandleEvent(const SDL_Event& event);
    // Takes one pending event without waiting and handles it; false when there was none.
    bool ProcessOneEvent();

    using EventListener = std::function<void(const SDL_Event&)>;
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    bool HasFocus() const;
    // The cursor is over this window (the system reports it entering and leaving).
    bool IsMouseInside() const;
    // Puts the system cursor beside the window, on the screen (input replays).
    void MoveCursorOutside();
    // Per frame: minimise on focus loss, Alt+Enter.
    void Update();
    // Asks the system to minimise the window.
    void Minimize();
    // Gives the input focus to a tiny window of our own, or takes it back, as another
    // application taking it would; the system then reports the change. False when the
    // video driver cannot move the focus.
    bool MoveFocus(bool toGame);
    void SetMode(unsigned screenWidth, unsigned screenHeight, bool fullscreen, unsigned width,
                 unsigned height);
    // Keeps "v_brightness", "v_contrast" and "v_gamma" within [0, 2].
    void ClampGammaSettings();
    // The icon from a picture of the game's content: top-down rows of R, G, B, A.
    void SetIcon(unsigned width, unsigned height, const std::uint8_t* rgba);
    // The same from an image (bottom-up rows of 8, 24 or 32 bits); an empty image is ignored.
    void SetIcon(const Image& image);

    SDL_Window* GetHandle() const { return window; }
    unsigned GetWidth() const { return width; }
    unsigned GetHeight() const { return height; }
    bool IsFullscreen() const { return fullscreen; }
    bool IsMinimized() const { return minimized; }
    bool IsCentered() const { return centered; }
    bool IsOpenGL() const { return openGL; }
    const std::array<std::uint16_t, 768>& GetDesktopGamma() const { return desktopGamma; }
    void* GetParentWindow() const { return nullptr; }

    // The last key event of the frame: a Windows virtual-key code or a UTF-16 character.
    bool IsKeyEventPending() const { return keyEventPending; }
    bool IsKeyCharacter() const { return keyIsCharacter; }
    std::uint16_t GetKeyCode() const { return keyCode; }
    // End of frame: the next queued key event, if any, becomes the pending one.
    void ClearKeyEvent();
    // Text entry takes the characters queued right behind a pending character in the same
    // frame, so a burst of typing (or one text event of several characters) is not cut short
    // by an accept that comes a frame later. Other keys keep their turn.
    bool TakeQueuedCharacter(std::uint16_t& code);

    // Drawable size in pixels (HiDPI aware) and the picture's rectangle within it.
    void GetDrawableSize(int& w, int& h) const;
    PixelRect GetPictureRect() const;
    // A point in window coordinates (as SDL's mouse reports it) to picture pixels (origin
    // top left, 0..width, 0..height); false when it lies on a bar outside the picture.
    bool WindowToPicture(int windowX, int windowY, float& pictureX, float& pictureY) const;
    // The system cursor in picture pixels (origin top left), as the GUI reads it: the
    // client position of a window whose client area is exactly the picture.
    void GetCursorInPicture(float& pictureX, float& pictureY) const;
    // The inverse, for warping the cursor.
    void PictureToWindow(float pictureX, float pictureY, int& windowX, int& windowY) const;

    // The largest centred rectangle of the picture's shape in an area (black bars elsewhere).
    static PixelRect Letterbox(int areaWidth, int areaHeight, unsigned pictureWidth,
                               unsigned pictureHeight);
    // A point of the area to picture units through its letterbox rectangle, clamped to the
    // picture; false on a bar.
    static bool AreaToPicture(const PixelRect& letterbox, int x, int y, unsigned pictureWidth,
                              unsigned pictureHeight, float& pictureX, float& pictureY);

    // The process-wide window.
    static Window* GetInstance() { return instance; }
    // A display to open windows on: an X or Wayland display, or a video driver asked for
    // explicitly (SDL_VIDEODRIVER, the dummy driver of headless runs). Without one SDL would
    // fall back to an invisible offscreen window.
    static bool HasDisplay();
    // Asks the GL driver, where it can, to take GL calls off the game's thread.
    static void AskForDriverThread();

    // Virtual-key code of an SDL scancode, 0 for keys without one.
    static std::uint16_t VirtualKeyOf(int scancode);
    // UTF-8 to UTF-16 code units of characters ≥ 32 within the BMP; invalid bytes give "A".
    static std::vector<std::uint16_t> DecodeText(const char* utf8);

private:
    struct KeyEvent {
        bool isCharacter;
        std::uint16_t code;
    };
    void QueueKeyEvent(bool isCharacter, std::uint16_t code);
    void ExecuteExit();
    void ToggleFullscreenSetting(bool toFullscreen);
    bool FullscreenSetting() const;
    void EnterFullscreen();

    MessageManager* log;
    Config* config;
    bool minimizeOnFocusLoss;
    bool minimized = false;
    bool centered;
    int x, y;
    unsigned width, height;
    bool fullscreen;
    bool openGL = true;
    bool focused = false;
    bool minimizeRequested = false;
    bool altEnterPressed = false;
    bool videoInitialized = false;
    SDL_Window* window = nullptr;
    SDL_Surface* icon = nullptr;
    SDL_Window* focusTaker = nullptr;
    std::array<std::uint16_t, 768> desktopGamma{};
    bool keyEventPending = false;
    bool keyIsCharacter = false;
    std::uint16_t keyCode = 0;
    std::deque<KeyEvent> keyQueue;
    std::vector<std::pair<int, EventListener>> listeners;
    int nextListenerId = 1;

    static Window* instance;
};

}  // namespace VarnelEngine
