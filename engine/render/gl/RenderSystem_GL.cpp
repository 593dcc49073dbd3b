/*
 * Implements the render system on an SDL window's OpenGL context using the fixed-function
 * pipeline. The constructor lists video modes and creates the context, loads the entry points
 * beyond 1.1 into a file-scope table, and sizes the per-stage and per-light state. Each frame,
 * BeginScene fits and binds either the window's back buffer or an off-screen framebuffer.
 * DrawPrimitives copies vertex and index bytes into buffer objects keyed by BufferRevision serial,
 * and SwapBuffers blits any off-screen picture into the window's picture rectangle and presents
 * it. Caches of sampler parameters per texture object, the material, the alpha test, the client
 * arrays and the lights skip repeated GL calls, so code that changes that GL state directly must
 * keep the caches in step.
 */
#include "engine/render/gl/RenderSystem_GL.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Window.h"
#include "engine/render/FrameStatistics.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/gl/Camera_GL.h"
#include "engine/render/gl/IndexBuffer_GL.h"
#include "engine/render/gl/Light_GL.h"
#include "engine/render/gl/VertexBuffer_GL.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
// Enum values of the anisotropic filtering extension, for headers that lack them; they are used
// only when hasAnisotropy is set.
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace VarnelEngine {

namespace {

// GL_ARB_pipeline_statistics_query, which the 2.1 headers do not name.
constexpr GLenum kFragmentShaderInvocations = 0x82F4;

// Entry points beyond OpenGL 1.1, which the system library need not export.
struct GLFunctions {
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTexture = nullptr;
    PFNGLDRAWRANGEELEMENTSPROC DrawRangeElements = nullptr;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    // Occlusion queries, only for counting fragments.
    PFNGLGENQUERIESPROC GenQueries = nullptr;
    PFNGLDELETEQUERIESPROC DeleteQueries = nullptr;
    PFNGLBEGINQUERYPROC BeginQuery = nullptr;
    PFNGLENDQUERYPROC EndQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC GetQueryObjectuiv = nullptr;
    // Buffer objects for the driver's copies of vertices and indices.
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    PFNGLBUFFERSUBDATAPROC BufferSubData = nullptr;

    // Fetches every pointer from the current context, so it must run after a context exists;
    // CreateDevice calls it once per new context. Only the buffer, texture-unit, range-draw and
    // framebuffer entries are required. The query functions may stay null, and every use of them
    // checks first.
    bool Load() {
        auto get = [](const char* name) { return SDL_GL_GetProcAddress(name); };
        ActiveTexture = reinterpret_cast<PFNGLACTIVETEXTUREPROC>(get("glActiveTexture"));
        ClientActiveTexture =
            reinterpret_cast<PFNGLCLIENTACTIVETEXTUREARBPROC>(get("glClientActiveTexture"));
        DrawRangeElements =
            reinterpret_cast<PFNGLDRAWRANGEELEMENTSPROC>(get("glDrawRangeElements"));
        GenFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(get("glGenFramebuffers"));
        DeleteFramebuffers =
            reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(get("glDeleteFramebuffers"));
        BindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(get("glBindFramebuffer"));
        FramebufferRenderbuffer =
            reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(get("glFramebufferRenderbuffer"));
        CheckFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(get("glCheckFramebufferStatus"));
        GenRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(get("glGenRenderbuffers"));
        DeleteRenderbuffers =
            reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(get("glDeleteRenderbuffers"));
        BindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(get("glBindRenderbuffer"));
        RenderbufferStorage =
            reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(get("glRenderbufferStorage"));
        BlitFramebuffer = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(get("glBlitFramebuffer"));
        GenQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(get("glGenQueries"));
        DeleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(get("glDeleteQueries"));
        BeginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(get("glBeginQuery"));
        EndQuery = reinterpret_cast<PFNGLENDQUERYPROC>(get("glEndQuery"));
        GetQueryObjectuiv =
            reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(get("glGetQueryObjectuiv"));
        GenBuffers = reinterpret_cast<PFNGLGENBUFFERSPROC>(get("glGenBuffers"));
        DeleteBuffers = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(get("glDeleteBuffers"));
        BindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(get("glBindBuffer"));
        BufferData = reinterpret_cast<PFNGLBUFFERDATAPROC>(get("glBufferData"));
        BufferSubData = reinterpret_cast<PFNGLBUFFERSUBDATAPROC>(get("glBufferSubData"));
        return GenBuffers && DeleteBuffers && BindBuffer && BufferData && BufferSubData &&
               ActiveTexture && ClientActiveTexture && DrawRangeElements && GenFramebuffers &&
               DeleteFramebuffers && BindFramebuffer && FramebufferRenderbuffer &&
               CheckFramebufferStatus && GenRenderbuffers && DeleteRenderbuffers &&
               BindRenderbuffer && RenderbufferStorage && BlitFramebuffer;
    }
};

// One table for the process, shared by every RenderSystem_GL; each new context loads it again.
GLFunctions gl;

// Returns null for codes it does not name, so ReportErrors prints the number instead.
const char* ErrorText(GLenum code) {
    switch (code) {
        case GL_INVALID_ENUM:
            return "An unacceptable value was given for an enumerated argument.";
        case GL_INVALID_VALUE:
            return "A numeric argument is out of range.";
        case GL_INVALID_OPERATION:
            return "The operation is not allowed in the current state.";
        case GL_STACK_OVERFLOW:
            return "The operation would overflow a matrix stack.";
        case GL_STACK_UNDERFLOW:
            return "The operation would underflow a matrix stack.";
        case GL_OUT_OF_MEMORY:
            return "There is not enough memory left to execute the operation.";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "The framebuffer object is not complete.";
        default:
            return nullptr;
    }
}

// 8-bit truncation as the device's ARGB colours have it.
float Truncated(float c) {
    // Clamps to [0, 1] and then floors to a multiple of 1/255, so 0.5 becomes 127/255 (127.5
    // floored). The clear and ambient colours pass through it.
    return std::floor(std::clamp(c, 0.0f, 1.0f) * 255.0f) / 255.0f;
}

// Sends one light colour as four floats, without the clamping or truncation the ambient colour
// gets.
void SetColor4(GLenum light, GLenum what, const Color& c) {
    GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glLightfv(light, what, v);
}

// Asks about the current context, so the answer only has meaning once a context is made current.
bool HasExtension(const char* name) {
    return SDL_GL_ExtensionSupported(name) == SDL_TRUE;
}

}  // namespace

// Order matters here. EnumerateModes fills the list that CreateDevice chooses a mode from, and
// InitStageStates runs after CreateDevice has sized the stage and light arrays from the driver's
// limits.
RenderSystem_GL::RenderSystem_GL(Window* window, MessageManager* log, Config* config,
                                 bool keepRequestedWindowSize)
    : RenderSystem(window, log, config, keepRequestedWindowSize) {
    log->Message("\nInitialization of OpenGL subsystem...");
    log->Message("...Level device list...");
    if (!window || !window->IsOpenGL()) {
        log->Fatal("RenderSystem_GL: Failed to find any compatible OpenGL devices");
    }
    EnumerateModes();
    CreateDevice(true);
    InitStageStates();
    log->Message(" ");
}

// Deletes the GL objects while the context still exists: first the buffer copies and the queries,
// then the framebuffer, and the context last.
RenderSystem_GL::~RenderSystem_GL() {
    log->Message("\nOpenGL Subsystem destroying:");
    for (auto& entry : bufferCopies) {
        gl.DeleteBuffers(1, &entry.second.object);
    }
    if (shadedQuery && gl.DeleteQueries) {
        gl.DeleteQueries(1, &shadedQuery);
    }
    if (sampleQuery && gl.DeleteQueries) {
        gl.DeleteQueries(1, &sampleQuery);
    }
    log->Message("...Releasing frame buffer...");
    DestroyFramebuffer();
    log->Message("...Releasing context...");
    if (context) {
        SDL_GL_DeleteContext(context);
    }
}

// Builds the mode list from the desktop mode, the display's own modes and a fixed set of common
// sizes. Each depth is folded to 16 or 32 bits, with more than 16 bits per pixel counting as 32.
// The same mode can appear more than once before NormalizeModes sees the list.
void RenderSystem_GL::EnumerateModes() {
    // A window that SDL cannot place on a display falls back to display 0.
    int display = SDL_GetWindowDisplayIndex(window->GetHandle());
    if (display < 0) {
        display = 0;
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
        unsigned bits = SDL_BITSPERPIXEL(desktop.format);
        desktopMode = {static_cast<unsigned>(desktop.w), static_cast<unsigned>(desktop.h),
                       bits > 16 ? 32u : 16u};
    } else {
        // Used when SDL cannot report the desktop mode.
        desktopMode = {1024, 768, 32};
    }
    std::vector<VideoMode> list;
    // SDL returns a negative count on failure, and then the loop does not run.
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(display, i, &m) == 0) {
            unsigned bits = SDL_BITSPERPIXEL(m.format);
            list.push_back(
                {static_cast<unsigned>(m.w), static_cast<unsigned>(m.h), bits > 16 ? 32u : 16u});
        }
    }
    // The picture is drawn off-screen and shown in a window or letterboxed on the desktop,
    // so every common size up to the desktop works in both depths, whatever the display
    // lists (a virtual display lists only its own size).
    const VideoMode standard[] = {{640, 480, 0},  {800, 600, 0},   {1024, 768, 0},  {1152, 864, 0},
                                  {1280, 960, 0}, {1280, 1024, 0}, {1400, 1050, 0}, {1600, 1200, 0},
                                  {1280, 720, 0}, {1920, 1080, 0}};
    for (VideoMode m : standard) {
        // Up to 1024 × 768 always: fullscreen scales the picture down on a smaller desktop.
        bool small = m.width <= 1024 && m.height <= 768;
        // On a 1280 × 1024 desktop, this drops 1400 × 1050, 1600 × 1200 and 1920 × 1080 and keeps
        // 1280 × 720. The sizes from 640 × 480 to 1024 × 768 stay whatever the desktop size.
        if (small || (m.width <= desktopMode.width && m.height <= desktopMode.height)) {
            list.push_back({m.width, m.height, 16});
            list.push_back({m.width, m.height, 32});
        }
    }
    // The desktop mode is added last, in the depth it was folded to.
    list.push_back(desktopMode);
    modes = NormalizeModes(list);
}

// Runs on construction and on a full Reset. The window is resized every time, but the context, the
// entry points and the capability flags are made only on the first call. Everything after the
// context block runs on every call: making the context current, the swap interval, the window's
// alpha bits, a rebuilt render target, and the driver limits that size the per-stage and per-light
// arrays.
void RenderSystem_GL::CreateDevice(bool logCapabilities) {
    ChooseVideoMode("RenderSystem_GL");
    log->Message("...Creating OpenGL context...");
    window->SetMode(desktopMode.width, desktopMode.height, fullscreen, mode.width, mode.height);
    if (!context) {
        context = SDL_GL_CreateContext(window->GetHandle());
        if (!context) {
            log->Error(std::string("RenderSystem_GL: Failed to create OpenGL context (") +
                       SDL_GetError() + ")");
            log->Fatal("RenderSystem_GL: Failed to create OpenGL device");
        }
        // Entry points need a current context, and SDL makes a newly created context current.
        if (!gl.Load()) {
            log->Error("RenderSystem_GL: OpenGL 2.1 with framebuffer objects is required");
            log->Fatal("RenderSystem_GL: Failed to create OpenGL device");
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        // The offscreen driver's swap does not flush; frames would queue up.
        finishOnPresent = driver && std::strcmp(driver, "offscreen") == 0;
        // The renderer string selects the software path, which changes how flat layers filter mip
        // levels (see TrilinearMinFilter).
        softwareRenderer =
            IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        hasAnisotropy = HasExtension("GL_EXT_texture_filter_anisotropic") ||
                        HasExtension("GL_ARB_texture_filter_anisotropic");
        int major = 0, minor = 0;
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // BGRA arrays let colours be read in the buffer's own byte order; GL 3.2 and later have
        // them in core. atof reads the leading "major.minor" part of the version string, so "3.2
        // ..." gives 3.2.
        hasBgraArrays = HasExtension("GL_ARB_vertex_array_bgra") ||
                        HasExtension("GL_EXT_vertex_array_bgra") ||
                        (version && std::atof(version) >= 3.2);
    }
    SDL_GL_MakeCurrent(window->GetHandle(), context);
    ApplyVsync();
    // Binds the window's framebuffer so the alpha-bit query reads the window's buffer and not an
    // off-screen target left bound before a Reset.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    // When the window has alpha, BindWindowTarget clears it and masks alpha writes so the picture
    // stays opaque.
    windowHasAlpha = alphaBits > 0;

    log->Message("......Creating screen buffers...");
    // Zeroing target makes FitRenderTarget rebuild for any non-zero wanted size, even one equal to
    // the old size.
    target = {};
    if (!FitRenderTarget()) {
        log->Error("RenderSystem_GL: Failed to create back buffer");
        log->Fatal("RenderSystem_GL: Failed to create OpenGL device");
    }

    GLint units = 0, size = 0, lights = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    GLfloat anisotropy = 1.0f;
    if (hasAnisotropy) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    }
    // Driver limits are clamped to at least 1 for stages, lights and anisotropy, and to at least 0
    // for texture size, so a failed query still leaves usable arrays.
    stageCount = static_cast<unsigned>(std::max(1, units));
    maxTextureWidth = maxTextureHeight = static_cast<unsigned>(std::max(0, size));
    // The float limit is truncated, so 16.0 gives 16 and 1.5 gives 1.
    maxAnisotropy = std::max(1u, static_cast<unsigned>(anisotropy));
    maxLights = static_cast<unsigned>(std::max(1, lights));
    // resize keeps the light states when a Reset finds the same count; assign clears every stage's
    // object and mip flag to none.
    lightStates.resize(maxLights);
    stageObject.assign(stageCount, 0);
    stageMipMaps.assign(stageCount, false);

    if (logCapabilities) {
        auto text = [](GLenum what) {
            const GLubyte* s = glGetString(what);
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("unknown");
        };
        log->Message("......Renderer: " + text(GL_RENDERER));
        log->Message("......Vendor: " + text(GL_VENDOR));
        log->Message("......Version: " + text(GL_VERSION));
        log->Message("........................................................");
        log->Message("......Capabilities:");
        log->Message(".........Maximal texture units: " + UIntToText(stageCount));
        log->Message(".........Maximal texture size: " + UIntToText(maxTextureWidth) + "x" +
                     UIntToText(maxTextureHeight));
        log->Message(".........Maximal texture anisotropy: " + UIntToText(maxAnisotropy));
        log->Message(".........Maximal lights: " + UIntToText(maxLights));
        if (softwareRenderer) {
            log->Message(".........Software rasteriser: flat layers read one mip level");
        }
        log->Message(".........Mode: " + ModeText(mode) +
                     (fullscreen ? " fullscreen" : " windowed"));
    }
    // Drains the errors left by the calls above so they are not reported against a later
    // operation.
    ReportErrors("RenderSystem_GL::CreateDevice");
}

// Creates the off-screen target at target's size: an RGB8 colour renderbuffer, plus one packed
// depth-stencil renderbuffer attached at both the depth and stencil points. The new framebuffer is
// left bound and cleared to black. The result tells whether the framebuffer is complete; on
// failure the objects remain until the next DestroyFramebuffer.
bool RenderSystem_GL::CreateFramebuffer() {
    DestroyFramebuffer();
    gl.GenFramebuffers(1, &framebuffer);
    gl.GenRenderbuffers(1, &colorBuffer);
    gl.GenRenderbuffers(1, &depthBuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // No alpha channel: destination alpha reads 1, as on a device without one.
    gl.BindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, static_cast<GLsizei>(target.width),
                           static_cast<GLsizei>(target.height));
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(target.width),
                           static_cast<GLsizei>(target.height));
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height));
    // Resets the depth range that SetLayer narrows for layers.
    glDepthRange(0.0, 1.0);
    // Start from black so presenting before the first frame shows nothing stray.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return complete;
}

// Returns at once when the wanted size is unchanged and a target is ready. Otherwise it draws
// directly when the picture area equals the target size and lies wholly inside the drawable, and
// uses an off-screen framebuffer in every other case. For example, a 1280 × 720 picture at (0, 40)
// in a 1280 × 800 drawable with a 1280 × 720 target draws directly; any target smaller than the
// picture goes off-screen.
bool RenderSystem_GL::FitRenderTarget() {
    picture = window->GetPictureRect();
    // Negative picture sizes count as zero.
    PixelSize area{static_cast<unsigned>(std::max(0, picture.width)),
                   static_cast<unsigned>(std::max(0, picture.height))};
    PixelSize wanted = RenderTargetSize(area, mode, videoSettings.GetMaxRenderHeight());
    if (wanted == target && targetReady) {
        return true;
    }
    target = wanted;
    int w = 0, h = 0;
    window->GetDrawableSize(w, h);
    const bool fitsPicture = area == target && picture.x >= 0 && picture.y >= 0 &&
                             picture.x + picture.width <= w && picture.y + picture.height <= h;
    log->Message("......Render target: " + UIntToText(target.width) + "x" +
                 UIntToText(target.height) + " (picture " + IntToText(picture.width) + "x" +
                 IntToText(picture.height) + " in " + IntToText(w) + "x" + IntToText(h) + ")" +
                 (fitsPicture ? "" : " off-screen"));
    // targetReady stays false until a target exists, so after a failed rebuild the next call tries
    // again instead of taking the early return.
    targetReady = false;
    direct = fitsPicture;
    if (direct) {
        // Direct drawing needs no off-screen target, so any old one is freed.
        DestroyFramebuffer();
    } else if (!CreateFramebuffer()) {
        return false;
    }
    targetReady = true;
    // In direct mode, nothing is presented or read back until BeginScene draws again.
    frameDrawn = false;
    // The projection's pixel-centre shift depends on the target's size.
    LoadProjection(loadedProjection);
    return true;
}

// Prepares drawing into the window's back buffer at the picture rectangle. The whole drawable is
// cleared first, with all channels writable, when bars surround the picture or the window has
// alpha. Viewport and scissor are then limited to the picture, so later clears and draws stay
// inside it.
void RenderSystem_GL::BindWindowTarget() {
    int w = 0, h = 0;
    window->GetDrawableSize(w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    const bool bars = picture.x != 0 || picture.y != 0 || picture.width != w || picture.height != h;
    if (bars || windowHasAlpha) {
        glViewport(0, 0, w, h);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Blending leaves a window's alpha channel alone: the picture stays opaque on a
    // desktop that composes windows, and destination alpha reads 1 as without one.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, windowHasAlpha ? GL_FALSE : GL_TRUE);
    // OpenGL's window origin is bottom left; the rectangle's is top left.
    const int y0 = h - picture.y - picture.height;
    // Example: with an 800-high drawable and a 720-high picture at y 40, y0 = 800 − 40 − 720 = 40.
    glViewport(picture.x, y0, picture.width, picture.height);
    glScissor(picture.x, y0, picture.width, picture.height);
    glEnable(GL_SCISSOR_TEST);
}

// Does nothing without a context, so the destructor can call it at any point. Zeroed names mark
// the objects as gone, and a second call then does nothing for them.
void RenderSystem_GL::DestroyFramebuffer() {
    if (!context) {
        return;
    }
    if (framebuffer) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.DeleteFramebuffers(1, &framebuffer);
    }
    if (colorBuffer) {
        gl.DeleteRenderbuffers(1, &colorBuffer);
    }
    if (depthBuffer) {
        gl.DeleteRenderbuffers(1, &depthBuffer);
    }
    framebuffer = colorBuffer = depthBuffer = 0;
}

// Runs on every CreateDevice; the warning appears at most once per render system.
void RenderSystem_GL::ApplyVsync() {
    // May fail under a virtual display; that only costs the wait.
    if (SDL_GL_SetSwapInterval(videoSettings.GetVsync() ? 1 : 0) != 0 && !vsyncWarned) {
        log->Warning(std::string("RenderSystem_GL: the swap interval cannot be set (") +
                     SDL_GetError() + ")");
        vsyncWarned = true;
    }
}

// Reads at most 16 queued errors per call, so the loop ends even if the driver keeps returning
// errors.
void RenderSystem_GL::ReportErrors(const char* operation) {
    for (int i = 0; i < 16; ++i) {
        GLenum code = glGetError();
        if (code == GL_NO_ERROR) {
            return;
        }
        const char* text = ErrorText(code);
        log->Error(std::string("OpenGL Subsystem (") + operation + "): " +
                   (text ? std::string(text)
                         : "Unknown error (Code: " + IntToText(static_cast<int>(code)) + ")"));
    }
}

void RenderSystem_GL::Refresh() {
    RenderSystem::Refresh();  // an OpenGL context is never lost
}

// Fits the target first, so a resized window gets a new target before anything is drawn, then
// binds it. Direct mode binds through BindWindowTarget; off-screen mode binds the framebuffer with
// scissoring off and a full viewport. clearFlags bits: 1 clears colour, 2 depth, 4 stencil.
void RenderSystem_GL::BeginScene() {
    if (!FitRenderTarget()) {
        log->Fatal("RenderSystem_GL: Failed to create back buffer");
    }
    if (direct) {
        BindWindowTarget();
    } else {
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height));
    }
    frameDrawn = true;
    BeginCounting();
    if (clearFlags != 0) {
        GLbitfield bits = 0;
        if (clearFlags & 1) {
            bits |= GL_COLOR_BUFFER_BIT;
            // Alpha is cleared to 1, matching a target whose destination alpha reads 1.
            glClearColor(Truncated(clearColor.r), Truncated(clearColor.g), Truncated(clearColor.b),
                         1.0f);
        }
        if (clearFlags & 2) {
            bits |= GL_DEPTH_BUFFER_BIT;
            glClearDepth(1.0);
            glDepthMask(GL_TRUE);  // clearing ignores the depth-write state
        }
        if (clearFlags & 4) {
            bits |= GL_STENCIL_BUFFER_BIT;
            glClearStencil(0);
        }
        glClear(bits);
        // Puts back the cached depth-write state after the clear forced writing on.
        glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    }
}

// Starts counting once per frame, but only when statistics are attached and the query entry points
// exist. The queries are made on first use and kept until destruction. In per-draw mode no frame
// query opens here; DrawPrimitives opens one around each draw instead.
void RenderSystem_GL::BeginCounting() {
    if (!frameStatistics || counting || !gl.GenQueries || !gl.BeginQuery || !gl.EndQuery ||
        !gl.GetQueryObjectuiv) {
        return;
    }
    if (!sampleQuery) {
        gl.GenQueries(1, &sampleQuery);
        // What a draw costs a software rasteriser: every fragment it shades, also those
        // the alpha or depth test then drops.
        if (HasExtension("GL_ARB_pipeline_statistics_query")) {
            // shadedQuery stays 0 without the extension, and per-draw counting then reports 0
            // shaded fragments.
            gl.GenQueries(1, &shadedQuery);
        }
    }
    // The whole frame, scenes and layers, up to the copy to the window; or draw by draw.
    if (!frameStatistics->IsPerDraw()) {
        // One query spans everything drawn until EndCounting, layers included.
        gl.BeginQuery(GL_SAMPLES_PASSED, sampleQuery);
    }
    counting = true;
}

void RenderSystem_GL::EndCounting() {
    // A loading window presents its last picture again without drawing: no frame.
    if (!frameStatistics || !counting) {
        return;
    }
    // Stays 0 in per-draw mode, where each draw has already reported its own samples.
    GLuint samples = 0;
    if (!frameStatistics->IsPerDraw()) {
        gl.EndQuery(GL_SAMPLES_PASSED);
        gl.GetQueryObjectuiv(sampleQuery, GL_QUERY_RESULT, &samples);  // waits for the frame
    }
    counting = false;
    // The target's pixel count goes with the samples; a 640 × 480 target gives 307200.
    frameStatistics->EndFrame(samples, target.width * target.height);
}

void RenderSystem_GL::EndScene() {
    // The frame's errors are read once it is presented (SwapBuffers): each read makes a
    // driver that runs GL calls on its own thread wait for that thread.
}

// Presents the frame. It first expires idle buffer copies and closes the frame's counting, then
// either swaps the window directly or blits the off-screen target into the picture rectangle and
// swaps. It does nothing while the render system is not ready.
void RenderSystem_GL::SwapBuffers() {
    if (!ready) {
        return;
    }
    // SweepCopies advances frameNumber, which BindCopy stamps on each copy, so it must run once
    // per presented frame.
    SweepCopies();
    EndCounting();
    if (direct) {
        // The back buffer's content is undefined after a swap: presenting again without a
        // new frame leaves the window showing the last one.
        if (frameDrawn) {
            SDL_GL_SwapWindow(window->GetHandle());
            frameDrawn = false;
        }
        if (finishOnPresent) {
            glFinish();
        }
        ReportErrors("RenderSystem_GL::SwapBuffers");
        return;
    }
    int w = 0, h = 0;
    window->GetDrawableSize(w, h);
    PixelRect r = window->GetPictureRect();
    // The blit reads from the off-screen target and draws into the window's default framebuffer.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Scissoring would clip both the bar clear and the blit, so it is turned off here.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, w, h);
    if (r.x != 0 || r.y != 0 || r.width != w || r.height != h) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);  // the bars
    }
    // OpenGL's window origin is bottom left; the rectangle's is top left.
    int y0 = h - r.y - r.height;
    bool sameSize =
        r.width == static_cast<int>(target.width) && r.height == static_cast<int>(target.height);
    gl.BlitFramebuffer(0, 0, static_cast<GLint>(target.width), static_cast<GLint>(target.height),
                       r.x, y0, r.x + r.width, y0 + r.height, GL_COLOR_BUFFER_BIT,
                       sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window->GetHandle());
    if (finishOnPresent) {
        glFinish();
    }
    // Rebinds the off-screen target for the next frame's drawing and state calls.
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height));
    ReportErrors("RenderSystem_GL::SwapBuffers");
}

// Flag bit 1 rebuilds the device (mode, window and target) and restores the fixed GL states before
// the base class handles the flags.
void RenderSystem_GL::Reset(unsigned flags) {
    if (flags & 1) {
        log->Message("\nReseting OpenGL device:");
        log->Message("........................................................");
        CreateDevice(false);
        log->Message("........................................................");
        SetDefaultStates();
    }
    RenderSystem::Reset(flags);
}

// Reads the last drawn frame at target size as RGBA bytes. In direct mode it reads the window's
// back buffer at the picture rectangle, which holds the frame only between BeginScene and the
// swap. Off-screen it reads the framebuffer, which still holds the frame after presenting.
bool RenderSystem_GL::ReadScreen(ScreenPixels& out) {
    // A window's back buffer holds the frame only until it is presented.
    if (!targetReady || (direct && !frameDrawn)) {
        return false;
    }
    out.width = target.width;
    out.height = target.height;
    out.rgba.assign(static_cast<std::size_t>(target.width) * target.height * 4, 0);
    GLint x = 0, y = 0;
    if (direct) {
        int w = 0, h = 0;
        window->GetDrawableSize(w, h);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        x = picture.x;
        y = h - picture.y - picture.height;
    } else {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows come bottom-up, as images store them.
    glReadPixels(x, y, static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height),
                 GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // Alpha is set to 255, so the read-back pixels are opaque whatever the window's alpha channel
    // holds.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 255;
    }
    // Restores the binding the frame draws with: 0 in direct mode, the framebuffer otherwise.
    gl.BindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : framebuffer);
    ReportErrors("RenderSystem_GL::ReadScreen");
    return true;
}

// Each factory allocates with new and hands the pointer to the caller.
Camera* RenderSystem_GL::CreateCamera(bool orthographic) {
    return new Camera_GL(this, orthographic);
}

VertexBuffer* RenderSystem_GL::CreateVertexBuffer(unsigned usage, bool hasColors,
                                                  unsigned vertexCount) {
    return new VertexBuffer_GL(this, usage, hasColors, vertexCount);
}

VertexBuffer* RenderSystem_GL::CreateVertexBuffer(unsigned usage, bool hasColors,
                                                  const VertexBuffer& source) {
    return new VertexBuffer_GL(this, usage, hasColors, source);
}

VertexBuffer* RenderSystem_GL::CreateVertexBuffer(const VertexBuffer& source) {
    return new VertexBuffer_GL(this, source);
}

IndexBuffer* RenderSystem_GL::CreateIndexBuffer(unsigned usage, unsigned indexCount) {
    return new IndexBuffer_GL(this, usage, indexCount);
}

IndexBuffer* RenderSystem_GL::CreateIndexBuffer(unsigned usage, const IndexBuffer& source) {
    return new IndexBuffer_GL(this, usage, source);
}

IndexBuffer* RenderSystem_GL::CreateIndexBuffer(const IndexBuffer& source) {
    // Keeps the source's usage, where the two-argument form takes the usage it is given.
    return new IndexBuffer_GL(this, source.GetUsage(), source);
}

// Light_GL calls back into this render system from its destructor, so every light must be
// destroyed before the render system.
Light* RenderSystem_GL::CreateLight(unsigned lightIndex) {
    return new Light_GL(this, lightIndex);
}

// Sets the fixed-function states that no cache tracks, and resets the caches that mirror GL
// (colour material, alpha test, layer, normal array, lights, textured stages) so cache and GL
// agree before the base class's defaults run.
void RenderSystem_GL::SetDefaultStates() {
    // Fixed states the cache does not cover.
    glDepthFunc(GL_LEQUAL);  // equal depths pass, as on the device this design comes from
    glClearDepth(1.0);
    glDepthRange(0.0, 1.0);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DITHER);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    // Once DrawPrimitives turns on colour tracking, vertex colours take the place of ambient and
    // diffuse.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glDisable(GL_COLOR_MATERIAL);
    colorMaterialOn = false;
    glDisable(GL_ALPHA_TEST);
    alphaTest = kAlphaTestOff;
    layer = kLayerOff;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    normalArrayOn = true;
    // Texture-unit state is kept per unit, so each unit is selected in turn, once as the server
    // unit and once as the client unit.
    for (unsigned stage = 0; stage < stageCount; ++stage) {
        gl.ActiveTexture(GL_TEXTURE0 + stage);
        if (stage == 0) {
            // Stage 0 multiplies the texture by the lit or vertex colour, in both colour and
            // alpha.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        } else {
            // Colour: texture times the previous stage; alpha: the previous stage's.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        }
        // Every stage starts untextured and without a coordinate array; UpdateTexture enables
        // whatever it binds.
        glDisable(GL_TEXTURE_2D);
        gl.ClientActiveTexture(GL_TEXTURE0 + stage);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    gl.ActiveTexture(GL_TEXTURE0);
    gl.ClientActiveTexture(GL_TEXTURE0);
    for (unsigned i = 0; i < maxLights; ++i) {
        glDisable(GL_LIGHT0 + i);
        lightStates[i].on = false;
    }
    // No stage carries coordinates until UpdateTexture binds one, and DrawPrimitives loops only up
    // to this count.
    texturedStages = 0;
    RenderSystem::SetDefaultStates();
    ReportErrors("RenderSystem_GL::SetDefaultStates");
}

void RenderSystem_GL::SetMaterial(const Color& ambientColor, const Color& diffuse,
                                  const Color& specular, const Color& emissive, float power) {
    const MaterialState wanted{ambientColor, diffuse, specular, emissive, power};
    // Most models share one material; five glMaterial calls per draw add up. Colour tracking
    // overwrites the GL copy, but ending it applies the material again, so the cached copy
    // stays what GL draws with.
    if (!force && materialApplied && SameMaterial(wanted, material)) {
        return;
    }
    material = wanted;
    ApplyMaterial();
    materialApplied = true;
}

// Uses exact float comparison, so any change, however small, applies the material again.
bool RenderSystem_GL::SameMaterial(const MaterialState& a, const MaterialState& b) {
    auto same = [](const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    };
    return same(a.ambient, b.ambient) && same(a.diffuse, b.diffuse) &&
           same(a.specular, b.specular) && same(a.emissive, b.emissive) && a.power == b.power;
}

void RenderSystem_GL::ApplyMaterial() {
    auto set = [](GLenum what, const Color& c) {
        GLfloat v[4] = {c.r, c.g, c.b, c.a};
        glMaterialfv(GL_FRONT_AND_BACK, what, v);
    };
    set(GL_AMBIENT, material.ambient);
    set(GL_DIFFUSE, material.diffuse);
    // The device draws without specular highlights (its specular switch is off).
    set(GL_SPECULAR, Color(0, 0, 0, material.specular.a));
    set(GL_EMISSION, material.emissive);
    // GL accepts shininess only within [0, 128], so a power of 200 becomes 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.power, 0.0f, 128.0f));
}

// Turns a row-vector device projection with depth 0 to 1 into GL clip space. flip negates view z
// before the projection. depth maps z to 2z − w, so device depth 0 becomes −1 and w becomes +w.
// The shift adds half a pixel in x and removes half in y: for an 800-wide target, 1/800 is half of
// a pixel's 2/800 in normalised coordinates. A zero size skips the shift.
Matrix4 RenderSystem_GL::GLProjection(const Matrix4& device, unsigned width, unsigned height) {
    Matrix4 flip = Matrix4::Scaling({1, 1, -1});
    Matrix4 depth;
    depth[10] = 2;
    depth[14] = -1;
    Matrix4 result = flip * device * depth;
    if (width > 0 && height > 0) {
        // Pixel centres: +1/W in x, -1/H in y, times w (row-vector layout: add w × shift).
        Matrix4 shift;
        shift[12] = 1.0f / static_cast<float>(width);
        shift[13] = -1.0f / static_cast<float>(height);
        result = result * shift;
    }
    return result;
}

// Stores the device projection in the base class. When the projection switches between flat and
// perspective, every stage's sampler is applied again, because the software path filters flat
// layers differently. The converted matrix is then loaded, and MODELVIEW is left as the current
// mode.
void RenderSystem_GL::LoadProjection(const Matrix4& deviceProjection) {
    RenderSystem::LoadProjection(deviceProjection);
    // A projection without perspective keeps w at 1.
    const bool flat = deviceProjection.Data()[15] != 0;
    if (flat != flatProjection) {
        flatProjection = flat;
        for (unsigned stage = 0; stage < stageObject.size(); ++stage) {
            ApplySampler(stage);
        }
    }
    Matrix4 m = GLProjection(deviceProjection, target.width, target.height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m.Data());  // column-major reading of a row-vector array: no transpose
    glMatrixMode(GL_MODELVIEW);
}

void RenderSystem_GL::UpdateProjectionMatrix() {
    LoadProjection(projection);
}

// Used when only the world matrix changes; the lights stay as they were set under the view alone.
void RenderSystem_GL::LoadModelView() {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.Data());
    Matrix4 w = world.Transposed();
    glMultMatrixf(w.Data());
}

void RenderSystem_GL::UpdateViewMatrix() {
    // Light positions are taken through the modelview matrix when they are set.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.Data());
    // Each enabled light is set again under the new view and before the world matrix, so its
    // position and direction stay in world space.
    for (unsigned i = 0; i < lightStates.size(); ++i) {
        if (lightStates[i].on) {
            ApplyLight(i);
        }
    }
    Matrix4 w = world.Transposed();
    glMultMatrixf(w.Data());
}

void RenderSystem_GL::UpdateWorldMatrix() {
    LoadModelView();
}

void RenderSystem_GL::UpdateAmbientColor() {
    // Ambient is truncated to 8-bit steps, like the clear colour.
    GLfloat v[4] = {Truncated(ambient.r), Truncated(ambient.g), Truncated(ambient.b),
                    Truncated(ambient.a)};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, v);
}

void RenderSystem_GL::UpdateAlphaBlend() {
    // Covering layers are drawn unblended: only their opaque texels pass.
    if (alphaBlend && layer != kLayerCover && layer != kLayerSolid) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    // The alpha test depends on blending and the layer, so it is checked again on each change.
    ApplyAlphaTest();
}

// Picks the alpha test from the blend state and the layer: none for solid layers, alpha-1
// fragments only for blended cover layers, and alpha-0 fragments dropped for source-alpha blending
// onto inverse-source-alpha or one. The choice is cached in alphaTest, so GL is called only on a
// change. For example, additive blending (SrcAlpha, One) adds nothing for alpha 0, so such
// fragments are dropped.
void RenderSystem_GL::ApplyAlphaTest() {
    // Blending by source alpha adds nothing where alpha is 0: such fragments are dropped
    // before blending instead of being read, blended and written back unchanged.
    AlphaTest wanted = kAlphaTestOff;
    if (layer == kLayerSolid) {
        wanted = kAlphaTestOff;
    } else if (alphaBlend && layer == kLayerCover) {
        wanted = kAlphaTestOpaque;
    } else if (alphaBlend && srcBlend == kBlendSrcAlpha &&
               (dstBlend == kBlendInvSrcAlpha || dstBlend == kBlendOne)) {
        wanted = kAlphaTestVisible;
    }
    // Relies on alphaTest matching GL, which is why SetDefaultStates resets both together.
    if (wanted == alphaTest) {
        return;
    }
    if (wanted == kAlphaTestOff) {
        glDisable(GL_ALPHA_TEST);
    } else {
        switch (wanted) {
            case kAlphaTestOpaque:
                glAlphaFunc(GL_GEQUAL, 1.0f);
                break;
            case kAlphaTestTranslucent:
                glAlphaFunc(GL_LESS, 1.0f);
                break;
            default:
                // Not higher: a faint fragment moves its pixel by a level or two only, but
                // dropping all of them draws a visible rim where a soft glow fades out.
                glAlphaFunc(GL_GREATER, 0.0f);
                break;
        }
        glEnable(GL_ALPHA_TEST);
    }
    alphaTest = wanted;
}

// A layer draws every fragment at one fixed depth, and depth testing is on for any layer.
// kLayerBlend tests LESS and writes no depth, so it draws only where nothing at that depth or
// nearer is drawn. Other layers test LEQUAL and write depth, so their own later triangles still
// pass.
void RenderSystem_GL::SetLayer(LayerPass pass, float depth) {
    layer = pass;
    if (pass == kLayerOff) {
        glDepthRange(0.0, 1.0);
    } else {
        // Every fragment of the layer at its own depth: nearer layers hide it, and its own
        // later triangles (a glyph's fill over its outline) still draw over earlier ones.
        glDepthRange(depth, depth);
    }
    glDepthFunc(pass == kLayerBlend ? GL_LESS : GL_LEQUAL);
    UpdateZ();
    UpdateZWrite();
    UpdateAlphaBlend();
}

// Maps the engine's blend codes to GL factors: codes 0 and 1 both give GL_ONE, and any code above
// 10 gives GL_ZERO.
unsigned RenderSystem_GL::BlendFactorOf(unsigned code) {
    switch (code) {
        case 0:
        case 1:
            return GL_ONE;
        case 2:
            return GL_DST_COLOR;
        case 3:
            return GL_ONE_MINUS_DST_COLOR;
        case 4:
            return GL_SRC_ALPHA;
        case 5:
            return GL_ONE_MINUS_SRC_ALPHA;
        case 6:
            return GL_DST_ALPHA;
        case 7:
            return GL_ONE_MINUS_DST_ALPHA;
        case 8:
            return GL_SRC_ALPHA_SATURATE;
        case 9:
            return GL_SRC_COLOR;
        case 10:
            return GL_ONE_MINUS_SRC_COLOR;
        default:
            return GL_ZERO;
    }
}

// The alpha test depends on the blend factors, so it is checked again after they change.
void RenderSystem_GL::UpdateBlend() {
    glBlendFunc(BlendFactorOf(srcBlend), BlendFactorOf(dstBlend));
    ApplyAlphaTest();
}

// Resolves the stage's engine texture to a GL object through textureResolver, which also reports
// whether the object has mip levels. With no texture or no resolver, the stage is disabled.
// texturedStages only grows here; only SetDefaultStates sets it back to zero.
void RenderSystem_GL::UpdateTexture(unsigned stage) {
    Texture2D* texture = stageTexture[stage];
    bool mipMaps = false;
    unsigned object = texture && textureResolver ? textureResolver(texture, mipMaps) : 0;
    gl.ActiveTexture(GL_TEXTURE0 + stage);
    if (object) {
        glBindTexture(GL_TEXTURE_2D, object);
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);  // a stage without texture leaves the colour unchanged
    }
    stageObject[stage] = object;
    stageMipMaps[stage] = mipMaps;
    if (object) {
        ApplySampler(stage);  // GL keeps filter and addressing in the texture object
        texturedStages = std::max(texturedStages, stage + 1);
    }
    // Each method that switches units returns to unit 0 at the end.
    gl.ActiveTexture(GL_TEXTURE0);
}

// Chooses the minifying filter for a trilinear request. Without mip levels it is plain linear. On
// a software rasteriser with a flat projection it takes the nearest mip level, or only the base
// level when baseLevelOnly is set. In every other case it is full trilinear.
unsigned RenderSystem_GL::TrilinearMinFilter(bool hasMipMaps, bool software, bool flat,
                                             bool baseLevelOnly) {
    // A texture without mip levels would be incomplete with a mip-mapped filter.
    if (!hasMipMaps || (software && flat && baseLevelOnly)) {
        return GL_LINEAR;
    }
    return software && flat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
}

// Only the software flat case reads baseLevelOnly, so the samplers are applied again only in that
// case; otherwise the flag is just stored for later.
void RenderSystem_GL::SetBaseLevelOnly(bool only) {
    if (only == baseLevelOnly) {
        return;
    }
    baseLevelOnly = only;
    if (softwareRenderer && flatProjection) {
        for (unsigned stage = 0; stage < stageObject.size(); ++stage) {
            ApplySampler(stage);
        }
    }
}

// Builds the wanted filter, anisotropy and wrap for the stage's bound object and compares them
// with the settings last written to that object; equal settings skip every GL call. Bilinear keeps
// SamplerState's defaults. Anisotropy applies only to trilinear with a configured value of at
// least 2, and then takes the stage's value, at least 1.
void RenderSystem_GL::ApplySampler(unsigned stage) {
    if (!stageObject[stage]) {
        return;
    }
    SamplerState wanted;
    unsigned filter = stageFilter[stage];
    if (filter == kFilterNearest) {
        wanted.minFilter = wanted.magFilter = GL_NEAREST;
    } else if (filter == kFilterTrilinear) {
        wanted.minFilter = TrilinearMinFilter(stageMipMaps[stage], softwareRenderer, flatProjection,
                                              baseLevelOnly);
        if (videoSettings.GetTextureAnisotropy() >= 2) {
            wanted.anisotropy = static_cast<float>(std::max(1u, stageAnisotropy[stage]));
        }
    } else if (filter != kFilterBilinear) {
        wanted.minFilter = wanted.magFilter = 0;  // left as the texture has it
    }
    // A nonzero address flag repeats the texture. Zero clamps to the edge, so coordinates outside
    // 0 to 1 reuse the border texels.
    wanted.wrapS = stageAddressU[stage] ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    wanted.wrapT = stageAddressV[stage] ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // GL keeps these in the texture object: a texture bound again with the settings it
    // already has needs no calls, and a changed parameter makes the driver revalidate it.
    auto known = samplerStates.find(stageObject[stage]);
    if (known != samplerStates.end() && known->second == wanted) {
        return;
    }
    gl.ActiveTexture(GL_TEXTURE0 + stage);
    if (wanted.minFilter != 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(wanted.minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(wanted.magFilter));
    }
    // Written whenever the extension exists, so a non-trilinear filter puts the object back to
    // wanted's default anisotropy.
    if (hasAnisotropy) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, wanted.anisotropy);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wanted.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wanted.wrapT));
    gl.ActiveTexture(GL_TEXTURE0);
    // Settings that leave the filters untouched are not cached, so the next call writes them
    // again.
    if (wanted.minFilter != 0) {
        samplerStates[stageObject[stage]] = wanted;
    } else {
        samplerStates.erase(stageObject[stage]);
    }
}

// Matches known software rasteriser names anywhere in the lower-cased renderer string.
bool RenderSystem_GL::IsSoftwareRenderer(const char* renderer) {
    if (!renderer) {
        return false;
    }
    const std::string name = ToLower(renderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "software rasterizer", "swr"}) {
        if (name.find(cpu) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Drops the cached settings of a deleted texture object. GL can hand the same name to a new
// texture, which would otherwise be assumed to carry the old settings.
void RenderSystem_GL::ForgetTexture(unsigned object) {
    samplerStates.erase(object);
}

void RenderSystem_GL::UpdateMaxTextureAnisotropy(unsigned stage) {
    ApplySampler(stage);
}
void RenderSystem_GL::UpdateTextureFilter(unsigned stage) {
    ApplySampler(stage);
}
void RenderSystem_GL::UpdateTextureAdressU(unsigned stage) {
    ApplySampler(stage);
}
void RenderSystem_GL::UpdateTextureAdressV(unsigned stage) {
    ApplySampler(stage);
}

// Builds a column-major matrix that scales s and t, then offsets them. With scale 2 and offset
// 0.5, u = 0.25 becomes 1.0.
void RenderSystem_GL::UpdateTextureMatrix(unsigned stage) {
    const TextureMatrix& t = stageTextureMatrix[stage];
    // (s, t, 0, 1) coordinates: the offsets go into the translation column.
    GLfloat m[16] = {t.scaleU, 0, 0, 0, 0, t.scaleV, 0, 0, 0, 0, 1, 0, t.offsetU, t.offsetV, 0, 1};
    gl.ActiveTexture(GL_TEXTURE0 + stage);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
    gl.ActiveTexture(GL_TEXTURE0);
}

// Front faces are counter-clockwise. kCullClockwise culls back faces and kCullCounterClockwise
// culls front faces.
void RenderSystem_GL::UpdateCullMode() {
    if (cullMode == kCullClockwise || cullMode == kCullCounterClockwise) {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(cullMode == kCullClockwise ? GL_BACK : GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void RenderSystem_GL::UpdateLighting() {
    if (lighting) {
        glEnable(GL_LIGHTING);
    } else {
        glDisable(GL_LIGHTING);
    }
}

void RenderSystem_GL::UpdateNormalizeNormals() {
    if (normalizeNormals) {
        glEnable(GL_NORMALIZE);
    } else {
        glDisable(GL_NORMALIZE);
    }
}

// Layers always test depth, whatever depthTest holds, because they rely on their fixed depth.
void RenderSystem_GL::UpdateZ() {
    if (depthTest || layer != kLayerOff) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

// Outside a layer the cached depthWrite decides; inside a layer, every pass but kLayerBlend writes
// depth.
void RenderSystem_GL::UpdateZWrite() {
    const bool write = layer == kLayerOff ? depthWrite : layer != kLayerBlend;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

// A light index beyond the driver's count is refused and logged once per index, and a null light
// disables its index. Enabling sets the light under the view matrix alone and then restores view
// times world as the modelview, so positions are in world space.
void RenderSystem_GL::SetLight(unsigned lightIndex, const Light* light) {
    if (lightIndex >= lightStates.size()) {
        // Logged once per light number: lights are refreshed every frame.
        if (light && refusedLights.insert(lightIndex).second) {
            log->Error("Light_GL::Refresh: light " + UIntToText(lightIndex) +
                       " is beyond the device's " + UIntToText(maxLights) + " lights");
        }
        return;
    }
    LightState& state = lightStates[lightIndex];
    if (!light) {
        state.on = false;
        glDisable(GL_LIGHT0 + lightIndex);
        return;
    }
    state.on = true;
    // A copy of the values is kept so UpdateViewMatrix can set the light again without the Light
    // object.
    state.values = *light;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.Data());
    ApplyLight(lightIndex);
    Matrix4 w = world.Transposed();
    glMultMatrixf(w.Data());
}

// Type 0 is set up as directional (w = 0, no attenuation, no cone), type 1 as a spot with the
// given direction and cone, and any other type as a point light.
void RenderSystem_GL::ApplyLight(unsigned index) {
    const Light& l = lightStates[index].values;
    GLenum id = GL_LIGHT0 + index;
    SetColor4(id, GL_AMBIENT, l.ambient);
    SetColor4(id, GL_DIFFUSE, l.diffuse);
    SetColor4(id, GL_SPECULAR, l.specular);
    GLfloat position[4];
    if (l.type == 0) {
        // The device's direction is where the light travels; GL wants the way to the light.
        position[0] = -l.direction.x;
        position[1] = -l.direction.y;
        position[2] = -l.direction.z;
        position[3] = 0;
        // A cutoff of 180 switches off the cone, which an earlier spot setting of this GL light
        // may have left in place.
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        glLightf(id, GL_CONSTANT_ATTENUATION, 1);
        glLightf(id, GL_LINEAR_ATTENUATION, 0);
        glLightf(id, GL_QUADRATIC_ATTENUATION, 0);
    } else {
        position[0] = l.position.x;
        position[1] = l.position.y;
        position[2] = l.position.z;
        position[3] = 1;
        glLightf(id, GL_CONSTANT_ATTENUATION, l.attenuation[0]);
        glLightf(id, GL_LINEAR_ATTENUATION, l.attenuation[1]);
        glLightf(id, GL_QUADRATIC_ATTENUATION, l.attenuation[2]);
        if (l.type == 1) {
            GLfloat direction[3] = {l.direction.x, l.direction.y, l.direction.z};
            glLightfv(id, GL_SPOT_DIRECTION, direction);
            // phi is the full cone in radians, while GL wants the half angle in degrees, at most
            // 90; phi = π/2 gives 45.
            float cutoff = std::clamp(l.phi * 0.5f * 180.0f / kPi, 0.0f, 90.0f);
            glLightf(id, GL_SPOT_CUTOFF, cutoff);
            // Exponent 0 gives even intensity across the cone.
            glLightf(id, GL_SPOT_EXPONENT, 0);
        } else {
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
    }
    // The position passes through the current modelview, which the callers set to the view matrix
    // first.
    glLightfv(id, GL_POSITION, position);
    glEnable(id);
}

// Keeps one GL buffer per BufferRevision serial and copies only the bytes that draws read;
// copy.from to copy.to is the range uploaded at the current revision. Storage grows to at least
// to, doubling but never past size: with size 4096, a first draw up to 512 bytes allocates 512,
// and a later draw up to 600 gets min(4096, max(600, 1024)) = 1024. Growing, or a new revision,
// discards the uploaded range. The buffer is left bound on return.
unsigned RenderSystem_GL::BindCopy(unsigned target, const BufferRevision& written,
                                   const std::uint8_t* data, std::size_t size, std::size_t from,
                                   std::size_t to) {
    // operator[] creates an empty entry for a serial not seen before.
    BufferCopy& copy = bufferCopies[written.GetSerial()];
    // The stamp lets SweepCopies keep the copy while it is still drawn.
    copy.lastFrame = frameNumber;
    if (!copy.object) {
        gl.GenBuffers(1, &copy.object);
    }
    gl.BindBuffer(target, copy.object);
    // Storage for what draws read, not the whole buffer: text buffers hold room for far
    // more glyphs than they show.
    if (copy.size < to) {
        copy.size = std::min(size, std::max(to, 2 * copy.size));
        gl.BufferData(target, static_cast<GLsizeiptr>(copy.size), nullptr, GL_DYNAMIC_DRAW);
        copy.from = copy.to = 0;
    }
    // A different revision means the stored bytes are out of date, so nothing uploaded counts as
    // current any more.
    if (copy.revision != written.GetRevision()) {
        copy.revision = written.GetRevision();
        copy.from = copy.to = 0;
    }
    // An empty range is moved to the request's start, so the union below covers only the request
    // and not the bytes from 0.
    if (copy.from == copy.to) {
        copy.from = from;
        copy.to = from;
    }
    // A request inside the uploaded range needs no copy; the buffer object is already bound.
    if (from >= copy.from && to <= copy.to) {
        return copy.object;
    }
    // One span: the bytes asked for and those already copied, refreshed together.
    const std::size_t first = std::min(from, copy.from), last = std::max(to, copy.to);
    if (counting && frameStatistics) {
        frameStatistics->AddUpload(last - first);
    }
    // Small pieces: a driver that runs GL calls on a thread of its own queues a copy of
    // each instead of waiting for that thread to catch up.
    constexpr std::size_t kPiece = 4096;
    // Refreshing 10000 bytes, for example, sends pieces of 4096, 4096 and 1808.
    for (std::size_t at = first; at < last; at += kPiece) {
        gl.BufferSubData(target, static_cast<GLintptr>(at),
                         static_cast<GLsizeiptr>(std::min(kPiece, last - at)), data + at);
    }
    copy.from = first;
    copy.to = last;
    return copy.object;
}

// Runs once per presented frame. On every 120th frame it deletes copies not bound for more than
// 120 frames, so a copy lasts between 121 and 240 frames after its last use.
void RenderSystem_GL::SweepCopies() {
    // Two seconds or so at 60 frames per second.
    constexpr unsigned kUnusedFrames = 120;
    ++frameNumber;
    if (frameNumber % kUnusedFrames != 0) {
        return;
    }
    // erase returns the next iterator, so removing entries does not break the walk.
    for (auto it = bufferCopies.begin(); it != bufferCopies.end();) {
        if (frameNumber - it->second.lastFrame > kUnusedFrames) {
            gl.DeleteBuffers(1, &it->second.object);
            it = bufferCopies.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws indexed triangles or a strip over vertices firstVertex to firstVertex + vertexCount − 1.
// It uploads the needed vertex bytes and the first indexCount indices into buffer copies, points
// the client arrays at offsets inside the bound vertex buffer, keeps the normal, colour and
// texture arrays in step with the cached states, and can measure the draw. vertexCount must be at
// least 1, because the range end is firstVertex + vertexCount − 1.
void RenderSystem_GL::DrawPrimitives(bool strip, IndexBuffer& indices, VertexBuffer& vertices,
                                     unsigned firstVertex, unsigned vertexCount,
                                     unsigned indexCount) {
    // Offsets into the bound buffers, passed where GL takes pointers.
    auto at = [](std::size_t offset) {
        return reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(offset));
    };
    const std::size_t stride = vertices.GetStride();
    // Only the drawn vertices' bytes are requested: firstVertex 10 and vertexCount 4 at stride 36
    // ask for bytes 360 to 504.
    const unsigned vertexObject =
        BindCopy(GL_ARRAY_BUFFER, vertices.Written(), std::as_const(vertices).GetData(),
                 vertices.GetVertexCount() * stride, firstVertex * stride,
                 (std::size_t(firstVertex) + vertexCount) * stride);
    // While a buffer is bound to GL_ARRAY_BUFFER, the pointer arguments below are byte offsets
    // into it.
    const std::uint8_t* base = at(0);
    const auto glStride = static_cast<GLsizei>(stride);
    glVertexPointer(3, GL_FLOAT, glStride, base);
    // Vertices without normals are drawn unlit: the array is off and nothing reads it.
    if (vertices.HasNormals()) {
        if (!normalArrayOn) {
            glEnableClientState(GL_NORMAL_ARRAY);
            normalArrayOn = true;
        }
        glNormalPointer(GL_FLOAT, glStride, base + VertexBuffer::kNormalOffset);
    } else if (normalArrayOn) {
        glDisableClientState(GL_NORMAL_ARRAY);
        normalArrayOn = false;
    }

    if (vertices.HasColors()) {
        glEnableClientState(GL_COLOR_ARRAY);
        if (hasBgraArrays) {
            // A8R8G8B8 words lie in memory as B, G, R, A.
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, glStride, base + vertices.GetColorOffset());
        } else {
            // Without BGRA arrays, the ARGB words are reordered to RGBA in a scratch array indexed
            // by vertex, so its offsets match the draw's indices. Only the drawn vertices are
            // filled.
            std::size_t n = vertices.GetVertexCount();
            colorScratch.resize(n * 4);
            for (std::size_t i = firstVertex; i < firstVertex + vertexCount; ++i) {
                std::uint32_t argb = vertices.GetColorArgb(static_cast<unsigned>(i));
                colorScratch[i * 4] = static_cast<std::uint8_t>(argb >> 16);
                colorScratch[i * 4 + 1] = static_cast<std::uint8_t>(argb >> 8);
                colorScratch[i * 4 + 2] = static_cast<std::uint8_t>(argb);
                colorScratch[i * 4 + 3] = static_cast<std::uint8_t>(argb >> 24);
            }
            // The converted colours come from our memory; the rest from the copy.
            gl.BindBuffer(GL_ARRAY_BUFFER, 0);
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, colorScratch.data());
            gl.BindBuffer(GL_ARRAY_BUFFER, vertexObject);
        }
        // Colour tracking lets vertex colours take the place of ambient and diffuse under
        // lighting.
        if (!colorMaterialOn) {
            glEnable(GL_COLOR_MATERIAL);
            colorMaterialOn = true;
        }
    } else {
        // With the array off, GL uses the current colour set below for every vertex.
        glDisableClientState(GL_COLOR_ARRAY);
        if (colorMaterialOn) {
            glDisable(GL_COLOR_MATERIAL);
            colorMaterialOn = false;
            ApplyMaterial();  // colour tracking overwrote the material
        }
        glColor4f(1, 1, 1, 1);  // unlit drawing without colours is white
    }

    // Every stage with a bound object reads the same texture pair; a stage without one stops
    // reading coordinates.
    for (unsigned stage = 0; stage < texturedStages; ++stage) {
        gl.ClientActiveTexture(GL_TEXTURE0 + stage);
        if (stageObject[stage]) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, glStride, base + vertices.GetTexCoordOffset());
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    // Restores client unit 0 for later client-state calls.
    gl.ClientActiveTexture(GL_TEXTURE0);

    // Per-draw counting opens queries around this draw only and reads each result at once, which
    // waits until the draw has finished.
    bool countThis = counting && frameStatistics && frameStatistics->IsPerDraw();
    if (countThis) {
        gl.BeginQuery(GL_SAMPLES_PASSED, sampleQuery);
        if (shadedQuery) {
            gl.BeginQuery(kFragmentShaderInvocations, shadedQuery);
        }
    }
    const std::size_t indexSize = indices.GetIndexSize();
    // Indices are always taken from byte 0: 300 16-bit indices need bytes 0 to 600.
    BindCopy(GL_ELEMENT_ARRAY_BUFFER, indices.Written(), std::as_const(indices).GetData(),
             indices.GetCapacity() * indexSize, 0, indexCount * indexSize);
    const std::uint8_t* indexAt = at(0);
    gl.DrawRangeElements(strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, firstVertex,
                         firstVertex + vertexCount - 1, static_cast<GLsizei>(indexCount),
                         indices.IsWide() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, indexAt);
    if (countThis) {
        gl.EndQuery(GL_SAMPLES_PASSED);
        GLuint samples = 0, shaded = 0;
        gl.GetQueryObjectuiv(sampleQuery, GL_QUERY_RESULT, &samples);
        if (shadedQuery) {
            gl.EndQuery(kFragmentShaderInvocations);
            gl.GetQueryObjectuiv(shadedQuery, GL_QUERY_RESULT, &shaded);
        }
        // Labels the draw by stage 0's texture name, its blend and its depth state, so the
        // statistics can group draws.
        Texture2D* texture = stageTexture.empty() ? nullptr : stageTexture[0];
        std::string label = texture ? texture->GetName() : std::string("(untextured)");
        label += alphaBlend ? " blended" : " opaque";
        label += depthTest ? " depth" : "";
        // A strip of n indices makes n − 2 triangles and a list makes n / 3, so 6 indices give 4
        // or 2.
        const unsigned triangles = strip ? (indexCount > 2 ? indexCount - 2 : 0) : indexCount / 3;
        frameStatistics->AddDrawSamples(label, samples, shaded, triangles);
    }
}

}  // namespace VarnelEngine
