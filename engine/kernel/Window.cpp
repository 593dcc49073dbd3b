/*
 * Wraps the game's single SDL window: creates it (with OpenGL when the video driver offers it),
 * turns SDL events into exit commands, focus and minimise state, an Alt+Enter request and a queue
 * of key and character codes, and maps between window coordinates and the fixed-size game picture
 * letterboxed inside it. Settings are read and written through Config by name, and progress and
 * failures are reported through MessageManager. ProcessOneEvent feeds HandleEvent; Update, called
 * after the events of a frame, acts on what they left by minimising on focus loss or flipping the
 * fullscreen setting. The static instance points at the newest window until that window is
 * destroyed.
 */
#include "engine/kernel/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/config/Config.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/render/Image.h"

namespace VarnelEngine {

Window* Window::instance = nullptr;

void Window::AskForDriverThread() {
#ifndef _WIN32
    // Mesa runs GL calls on a thread of its own when asked before its first window: the
    // game's thread then only queues them, and with a software rasteriser that thread takes
    // over most of the driver's work. A player's own setting of the option stands.
    if (!std::getenv("mesa_glthread")) {
        // The final argument 0 keeps any value already present, and both variables are set only
        // when the player has not chosen mesa_glthread.
        setenv("mesa_glthread", "true", 0);
        // Otherwise the driver prints that the option came from the environment.
        setenv("MESA_DEBUG", "silent", 0);
    }
#endif
}

// A display counts as present when either display variable is non-empty or a video driver has been
// named, for example the dummy driver of headless runs.
bool Window::HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name); value && *value) {
            return true;
        }
    }
    // The hint also reads SDL_VIDEODRIVER from the environment.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver && *driver;
}

Window::Window(MessageManager* log, Config* config, const std::string& title, void* parentWindow,
               int iconId, bool minimizeOnFocusLoss, unsigned width, unsigned height,
               bool fullscreen, bool centered, int x, int y)
    : log(log),
      config(config),
      minimizeOnFocusLoss(minimizeOnFocusLoss),
      centered(centered),
      x(x),
      y(y),
      width(width),
      height(height),
      fullscreen(fullscreen) {
    (void)iconId;  // the icon comes from the game's content through SetIcon
    log->Message(" ");
    log->Message("Window creation:");
    // Set before any step that can fail, so code reached from a Fatal call can already find the
    // window.
    instance = this;
    if (parentWindow) {
        log->Warning("Child windows are not supported, the parent window is ignored");
    }

    AskForDriverThread();
    log->Message("...Registering the window class...");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Video is started here only when nobody started it, and videoInitialized records this so
        // the destructor stops only what this window started.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log->Fatal(std::string("Failed to register the window class (") + SDL_GetError() + ")");
        }
        videoInitialized = true;
    }

    // The picture is drawn into an off-screen framebuffer; the window's own buffers need
    // no depth and no alpha.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // x and y are used only when the window is not centred; SetMode applies the same rule.
    int posX = centered ? SDL_WINDOWPOS_CENTERED : x;
    int posY = centered ? SDL_WINDOWPOS_CENTERED : y;
    // Resizable: the picture is letterboxed into whatever size the player gives the window.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    window = SDL_CreateWindow(title.c_str(), posX, posY, static_cast<int>(width),
                              static_cast<int>(height), flags | SDL_WINDOW_OPENGL);
    if (!window) {
        // Video drivers without OpenGL (the dummy driver of headless runs) still get a
        // window for events; only the GL render system needs OpenGL.
        openGL = false;
        window = SDL_CreateWindow(title.c_str(), posX, posY, static_cast<int>(width),
                                  static_cast<int>(height), flags);
    }
    if (!window) {
        log->Fatal(std::string("Failed to create window (") + SDL_GetError() + ")");
    }
    SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
    if (fullscreen) {
        // Entered while the window is still hidden, so the player never sees it at its windowed
        // size first.
        EnterFullscreen();
    }

    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    // Read once after raising; later changes arrive as focus events.
    focused = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;

    // Read only; a platform without gamma ramps (Wayland) gives the identity.
    std::uint16_t* ramp = desktopGamma.data();
    if (SDL_GetWindowGammaRamp(window, ramp, ramp + 256, ramp + 512) != 0) {
        for (int i = 0; i < 256; ++i) {
            // i * 257 spreads 0..255 over the full 16-bit range, 255 giving 65535, which is the
            // identity ramp.
            desktopGamma[i] = desktopGamma[256 + i] = desktopGamma[512 + i] =
                static_cast<std::uint16_t>(i * 257);
        }
    }
    if (fullscreen) {
        ClampGammaSettings();
    }
    keyEventPending = false;
}

Window::~Window() {
    log->Message("\nWindow destroying:");
    log->Message("...Releasing window...");
    // The focus-taking window exists only after MoveFocus(false) and is destroyed here with the
    // main window.
    if (focusTaker) {
        SDL_DestroyWindow(focusTaker);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    if (icon) {
        SDL_FreeSurface(icon);
    }
    log->Message("...Unregistering class...");
    if (videoInitialized) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Cleared only when it still points here, so a newer window's pointer survives an older
    // window's destruction.
    if (instance == this) {
        instance = nullptr;
    }
}

bool Window::FullscreenSetting() const {
    return config->GetBool("v_fullscreen");
}

void Window::ExecuteExit() {
    config->Execute("exit");
}

void Window::ToggleFullscreenSetting(bool toFullscreen) {
    config->SetValue("v_fullscreen", toFullscreen ? "1" : "0");
    config->Save();
    // The setting is saved before the mode-change entry is marked not ready.
    config->SetReady("v_window_change_mode", false);
}

void Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            ExecuteExit();
            break;
        case SDL_WINDOWEVENT:
            // Events of other windows, such as the focus taker, are left to the listeners only.
            if (event.window.windowID != SDL_GetWindowID(window)) {
                break;
            }
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    ExecuteExit();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused = true;
                    // Gaining focus allows one more automatic minimise after the next focus loss.
                    minimizeRequested = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    minimized = false;
                    minimizeRequested = false;
                    if (FullscreenSetting()) {
                        ClampGammaSettings();
                    }
                    break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // A maximised window shows the picture letterboxed at its own size, like
                    // a resized one; fullscreen stays Alt+Enter's and the options' business.
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            SDL_Scancode sc = event.key.keysym.scancode;
            // Held Alt with Enter, or keypad Enter, sets a flag for Update; key repeats do not, so
            // holding the keys toggles only once.
            if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && !event.key.repeat &&
                (event.key.keysym.mod & KMOD_ALT)) {
                altEnterPressed = true;
            }
            // Keys without a code (0) queue nothing; typed characters come through SDL_TEXTINPUT
            // instead.
            if (std::uint16_t vk = VirtualKeyOf(sc)) {
                QueueKeyEvent(false, vk);
            }
            break;
        }
        case SDL_TEXTINPUT:
            for (std::uint16_t c : DecodeText(event.text.text)) {
                QueueKeyEvent(true, c);
            }
            break;
        default:
            break;
    }
    // Every event reaches every listener after the window's own handling, in the order they were
    // added, including quit events.
    for (auto& [id, listener] : listeners) {
        listener(event);
    }
}

bool Window::ProcessOneEvent() {
    SDL_Event event;
    if (!SDL_PollEvent(&event)) {
        return false;
    }
    HandleEvent(event);
    return true;
}

int Window::AddEventListener(EventListener listener) {
    listeners.emplace_back(nextListenerId, std::move(listener));
    // Ids count up from nextListenerId and are never reused, so removing a stale id cannot remove
    // a newer listener.
    return nextListenerId++;
}

void Window::RemoveEventListener(int id) {
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [id](const auto& entry) { return entry.first == id; }),
                    listeners.end());
}

bool Window::HasFocus() const {
    // Either the event-tracked flag or SDL's current window flags can report focus, so a missed
    // focus event does not hide focus.
    return focused || (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool Window::IsMouseInside() const {
    return window && SDL_GetMouseFocus() == window;
}

void Window::MoveCursorOutside() {
    if (!window) {
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    // The fallback width x + w + 64 keeps the right-hand test true when GetDisplayBounds fails and
    // leaves this rectangle unchanged.
    SDL_Rect screen{0, 0, x + w + 64, y + h};
    SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &screen);
    // Right of the window when the screen reaches that far, else left of it.
    const int outsideX = x + w + 32 < screen.x + screen.w ? x + w + 32 : std::max(x - 32, 0);
    SDL_WarpMouseGlobal(outsideX, y + h / 2);
}

void Window::Update() {
    if (minimizeOnFocusLoss && !minimized && !HasFocus()) {
        // Some window managers refuse; asking once per focus loss is enough.
        if (!minimizeRequested) {
            SDL_MinimizeWindow(window);
            minimizeRequested = true;
        }
    } else if (altEnterPressed && !minimized && HasFocus()) {
        ToggleFullscreenSetting(!FullscreenSetting());
    }
    // Cleared each frame, so an Alt+Enter that could not be acted on (minimised or unfocused) is
    // dropped.
    altEnterPressed = false;
}

void Window::Minimize() {
    SDL_MinimizeWindow(window);
}

bool Window::MoveFocus(bool toGame) {
    if (!window) {
        return false;
    }
    if (!toGame && !focusTaker) {
        // A 1x1 borderless window, created once and kept, that can take input focus away from the
        // game window.
        focusTaker =
            SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
    }
    SDL_Window* target = toGame ? window : focusTaker;
    if (!target) {
        return false;
    }
    SDL_RaiseWindow(target);
    // SDL reports 0 on success; a window manager may still refuse the request.
    return SDL_SetWindowInputFocus(target) == 0;
}

void Window::SetMode(unsigned screenWidth, unsigned screenHeight, bool toFullscreen,
                     unsigned newWidth, unsigned newHeight) {
    (void)screenWidth;
    (void)screenHeight;  // SDL centres on the window's display itself
    width = newWidth;
    height = newHeight;
    // Computed before fullscreen is overwritten, so the gamma settings are clamped only when
    // passing from windowed to fullscreen.
    bool entering = toFullscreen && !fullscreen;
    fullscreen = toFullscreen;
    if (fullscreen) {
        if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) {
            // Fullscreen covers the display, so the new width and height are stored but not
            // applied to the window here.
            EnterFullscreen();
        }
    } else {
        SDL_SetWindowFullscreen(window, 0);
        // A new mode asks for a window of its size: a maximised one would ignore it.
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) {
            SDL_RestoreWindow(window);
        }
        // The new mode's size is applied only after leaving fullscreen, which would otherwise keep
        // the display size.
        SDL_SetWindowSize(window, static_cast<int>(width), static_cast<int>(height));
        if (centered) {
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        } else {
            SDL_SetWindowPosition(window, x, y);
        }
    }
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    if (entering) {
        ClampGammaSettings();
    }
}

void Window::EnterFullscreen() {
    // Fullscreen is a request to the window manager; without one nothing acts on it and
    // the picture would be drawn for a display-sized window that never grew. So the window
    // first covers its display by itself.
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(window);
    // When the display index or its bounds are unavailable, only the fullscreen request is made.
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::ClampGammaSettings() {
    for (const char* name : {"v_brightness", "v_contrast", "v_gamma"}) {
        float value = config->GetFloat(name);
        // Each value is kept in [0, 2]: a stored 2.5 is written back as "2.000000", and values
        // already in range are not rewritten.
        float clamped = std::clamp(value, 0.0f, 2.0f);
        if (clamped != value) {
            config->SetValue(name, FloatToText(clamped));
        }
    }
}

void Window::SetIcon(unsigned w, unsigned h, const std::uint8_t* rgba) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log->Error(std::string("Window: failed to create the icon (") + SDL_GetError() + ")");
        return;
    }
    // Copied row by row because the surface's pitch may be wider than w * 4 bytes.
    for (unsigned row = 0; row < h; ++row) {
        std::copy(rgba + static_cast<std::size_t>(row) * w * 4,
                  rgba + static_cast<std::size_t>(row + 1) * w * 4,
                  static_cast<std::uint8_t*>(surface->pixels) + row * surface->pitch);
    }
    SDL_SetWindowIcon(window, surface);
    if (icon) {
        SDL_FreeSurface(icon);
    }
    // The surface is kept as the current icon and freed when replaced or when the window is
    // destroyed.
    icon = surface;
}

void Window::SetIcon(const Image& image) {
    // Empty or zero-sized images leave the current icon unchanged.
    if (image.IsEmpty() || image.GetWidth() == 0 || image.GetHeight() == 0 ||
        image.GetBytesPerPixel() == 0) {
        return;
    }
    // The temporary vector lives until the end of this full expression, so its data stays valid
    // for the whole call.
    SetIcon(image.GetWidth(), image.GetHeight(), image.ToTopDownRgba().data());
}

void Window::QueueKeyEvent(bool isCharacter, std::uint16_t code) {
    // The first event goes into the pending slot that callers read; later ones wait in keyQueue in
    // arrival order.
    if (!keyEventPending) {
        keyEventPending = true;
        keyIsCharacter = isCharacter;
        keyCode = code;
    } else {
        keyQueue.push_back({isCharacter, code});
    }
}

bool Window::TakeQueuedCharacter(std::uint16_t& code) {
    // A character is taken only while the pending event is a character and the oldest queued event
    // is one too, so a character run stops at the first key code.
    if (!keyEventPending || !keyIsCharacter || keyQueue.empty() || !keyQueue.front().isCharacter) {
        return false;
    }
    code = keyQueue.front().code;
    keyQueue.pop_front();
    return true;
}

void Window::ClearKeyEvent() {
    keyEventPending = false;
    if (!keyQueue.empty()) {
        // The oldest queued event moves into the pending slot, so each ClearKeyEvent advances by
        // exactly one event.
        KeyEvent next = keyQueue.front();
        keyQueue.pop_front();
        keyEventPending = true;
        keyIsCharacter = next.isCharacter;
        keyCode = next.code;
    }
}

void Window::GetDrawableSize(int& w, int& h) const {
    if (openGL) {
        // With high-DPI allowed, the GL drawable can have more pixels than the window has
        // coordinates, so the two sizes are read separately.
        SDL_GL_GetDrawableSize(window, &w, &h);
    } else {
        SDL_GetWindowSize(window, &w, &h);
    }
}

PixelRect Window::Letterbox(int areaWidth, int areaHeight, unsigned pictureWidth,
                            unsigned pictureHeight) {
    if (pictureWidth == 0 || pictureHeight == 0 || areaWidth <= 0 || areaHeight <= 0) {
        // Degenerate input returns the whole area, with any negative size raised to 0.
        return {0, 0, std::max(areaWidth, 0), std::max(areaHeight, 0)};
    }
    // For a 1920x1200 area and an 800x600 picture, scaledW is 1200 * 800 / 600 = 1600, which fits,
    // so the rectangle is 1600x1200 at x = 160, y = 0.
    long long scaledW = static_cast<long long>(areaHeight) * pictureWidth / pictureHeight;
    PixelRect r;
    if (scaledW <= areaWidth) {
        r.width = static_cast<int>(scaledW);
        r.height = areaHeight;
    } else {
        r.width = areaWidth;
        r.height =
            static_cast<int>(static_cast<long long>(areaWidth) * pictureHeight / pictureWidth);
    }
    r.x = (areaWidth - r.width) / 2;
    r.y = (areaHeight - r.height) / 2;
    return r;
}

bool Window::AreaToPicture(const PixelRect& r, int x, int y, unsigned pictureWidth,
                           unsigned pictureHeight, float& pictureX, float& pictureY) {
    if (r.width <= 0 || r.height <= 0) {
        pictureX = pictureY = 0;
        return false;
    }
    // In the 1600x1200 rectangle at x = 160, the point (960, 600) maps to picture coordinates
    // (400, 300).
    pictureX = static_cast<float>(x - r.x) * static_cast<float>(pictureWidth) / r.width;
    pictureY = static_cast<float>(y - r.y) * static_cast<float>(pictureHeight) / r.height;
    bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    // Points on the bars are clamped to the picture's edge and also reported as outside.
    pictureX = std::clamp(pictureX, 0.0f, static_cast<float>(pictureWidth));
    pictureY = std::clamp(pictureY, 0.0f, static_cast<float>(pictureHeight));
    return inside;
}

PixelRect Window::GetPictureRect() const {
    int w = 0, h = 0;
    GetDrawableSize(w, h);
    // Uses drawable pixels, suited to drawing, while the mapping methods below use window
    // coordinates, which SDL's mouse positions also use.
    return Letterbox(w, h, width, height);
}

bool Window::WindowToPicture(int windowX, int windowY, float& pictureX, float& pictureY) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return AreaToPicture(Letterbox(w, h, width, height), windowX, windowY, width, height, pictureX,
                         pictureY);
}

void Window::GetCursorInPicture(float& pictureX, float& pictureY) const {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    WindowToPicture(wx, wy, pictureX, pictureY);
}

void Window::PictureToWindow(float pictureX, float pictureY, int& windowX, int& windowY) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    PixelRect r = Letterbox(w, h, width, height);
    // std::max guards against a zero picture size; the products are truncated toward zero.
    windowX = r.x + static_cast<int>(pictureX * r.width / std::max(1u, width));
    windowY = r.y + static_cast<int>(pictureY * r.height / std::max(1u, height));
}

std::uint16_t Window::VirtualKeyOf(int sc) {
    switch (static_cast<SDL_Scancode>(sc)) {
        case SDL_SCANCODE_BACKSPACE:
            // Keys not in this switch map to 0, which HandleEvent treats as no key.
            return 8;
        case SDL_SCANCODE_TAB:
            return 9;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return 13;
        case SDL_SCANCODE_ESCAPE:
            return 27;
        case SDL_SCANCODE_PAGEUP:
            return 33;
        case SDL_SCANCODE_PAGEDOWN:
            return 34;
        case SDL_SCANCODE_END:
            return 35;
        case SDL_SCANCODE_HOME:
            return 36;
        case SDL_SCANCODE_LEFT:
            return 37;
        case SDL_SCANCODE_UP:
            return 38;
        case SDL_SCANCODE_RIGHT:
            return 39;
        case SDL_SCANCODE_DOWN:
            return 40;
        case SDL_SCANCODE_INSERT:
            return 45;
        case SDL_SCANCODE_DELETE:
            return 46;
        default:
            return 0;
    }
}

// Decodes UTF-8 into 16-bit codes, keeping codes from 32 up to 0xFFFF outside the surrogate range
// and dropping control characters and codes beyond 0xFFFF.
std::vector<std::uint16_t> Window::DecodeText(const char* utf8) {
    std::vector<std::uint16_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        unsigned c = *p;
        // The lead byte gives the number of continuation bytes: 0xC3 needs one, 0xE2 two, 0xF0
        // three; a stray continuation byte gives -1.
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        // Only the payload bits of the lead byte are kept, for example 0xC3 & 0x1F = 0x03.
        unsigned code = extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        if (extra == 0) {
            code = c;
        }
        bool valid = extra >= 0;
        ++p;
        for (int i = 0; valid && i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                valid = false;
                // Breaking before ++p leaves p on the offending byte, so it is decoded again as
                // the start of the next character.
                break;
            }
            // For 0xC3 0xA9 this gives (0x03 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (*p & 0x3F);
        }
        if (!valid) {
            out.push_back('A');  // what an unconvertible character becomes
            continue;
        }
        if (code >= 32 && code <= 0xFFFF && (code < 0xD800 || code > 0xDFFF)) {
            out.push_back(static_cast<std::uint16_t>(code));
        }
    }
    return out;
}

}  // namespace VarnelEngine
