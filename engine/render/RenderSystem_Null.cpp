/*
 * Stands in for a graphics device. The constructor builds a mode list from a NullDisplay, chooses
 * a mode through the base class and copies the pretend device limits, while the factories hand out
 * GL-side cameras, buffers and lights bound to this system. Drawing, presenting, material and
 * light calls only update counters and records that tests read back through the header's getters.
 * Reset with bit 0 repeats the mode choice and restores the default states before the base reset
 * runs.
 */
#include "engine/render/RenderSystem_Null.h"

#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Window.h"
#include "engine/render/gl/Camera_GL.h"
#include "engine/render/gl/IndexBuffer_GL.h"
#include "engine/render/gl/Light_GL.h"
#include "engine/render/gl/VertexBuffer_GL.h"

namespace VarnelEngine {

RenderSystem_Null::RenderSystem_Null(Window* window, MessageManager* log, Config* config,
                                     bool keepRequestedWindowSize, const NullDisplay& display)
    : RenderSystem(window, log, config, keepRequestedWindowSize) {
    log->Message("\nInitialization of the null render system...");
    desktopMode = display.desktop;
    std::vector<VideoMode> list = display.modes;
    // With no listed modes, each standard size that fits the desktop is offered at 16 and 32 bits,
    // plus the desktop mode itself. With the default 1280 × 1024 × 32 desktop, seven sizes fit
    // (1600 × 1200 and 1920 × 1080 do not), giving 14 entries plus a duplicate of the desktop mode
    // that NormalizeModes drops.
    if (list.empty()) {
        const VideoMode standard[] = {{640, 480, 0},   {800, 600, 0},   {1024, 768, 0},
                                      {1152, 864, 0},  {1280, 720, 0},  {1280, 960, 0},
                                      {1280, 1024, 0}, {1600, 1200, 0}, {1920, 1080, 0}};
        for (VideoMode m : standard) {
            if (m.width <= desktopMode.width && m.height <= desktopMode.height) {
                for (unsigned depth : {16u, 32u}) {
                    list.push_back({m.width, m.height, depth});
                }
            }
        }
        list.push_back(desktopMode);
    }
    modes = NormalizeModes(list);
    ChooseVideoMode("RenderSystem_Null");
    if (window) {
        window->SetMode(desktopMode.width, desktopMode.height, fullscreen, mode.width, mode.height);
    }
    stageCount = display.stageCount;
    maxAnisotropy = display.maxAnisotropy;
    maxTextureWidth = maxTextureHeight = display.maxTextureSize;
    log->Message("...Mode: " + ModeText(mode) + (fullscreen ? " fullscreen" : " windowed"));
    InitStageStates();
    log->Message(" ");
}

RenderSystem_Null::~RenderSystem_Null() {
    log->Message("\nNull render system destroying:");
}

void RenderSystem_Null::BeginScene() {
    inScene = true;
}
void RenderSystem_Null::EndScene() {
    inScene = false;
}

// Presents are counted only while ready, so a test that calls SetReady(false) can check that no
// frame was shown.
void RenderSystem_Null::SwapBuffers() {
    if (ready) {
        ++presentCount;
    }
}

void RenderSystem_Null::Reset(unsigned flags) {
    // Bit 0 asks for a new video mode: it is chosen again from the configuration, applied to the
    // window and followed by the default states, and only then does the base Reset handle the
    // flags.
    if (flags & 1) {
        ChooseVideoMode("RenderSystem_Null");
        if (window) {
            window->SetMode(desktopMode.width, desktopMode.height, fullscreen, mode.width,
                            mode.height);
        }
        SetDefaultStates();
    }
    RenderSystem::Reset(flags);
}

Camera* RenderSystem_Null::CreateCamera(bool orthographic) {
    return new Camera_GL(this, orthographic);
}

VertexBuffer* RenderSystem_Null::CreateVertexBuffer(unsigned usage, bool hasColors,
                                                    unsigned vertexCount) {
    return new VertexBuffer_GL(this, usage, hasColors, vertexCount);
}

VertexBuffer* RenderSystem_Null::CreateVertexBuffer(unsigned usage, bool hasColors,
                                                    const VertexBuffer& source) {
    return new VertexBuffer_GL(this, usage, hasColors, source);
}

VertexBuffer* RenderSystem_Null::CreateVertexBuffer(const VertexBuffer& source) {
    return new VertexBuffer_GL(this, source);
}

IndexBuffer* RenderSystem_Null::CreateIndexBuffer(unsigned usage, unsigned indexCount) {
    return new IndexBuffer_GL(this, usage, indexCount);
}

IndexBuffer* RenderSystem_Null::CreateIndexBuffer(unsigned usage, const IndexBuffer& source) {
    return new IndexBuffer_GL(this, usage, source);
}

// Unlike the matching vertex overload, the copy passes the source's own usage explicitly.
IndexBuffer* RenderSystem_Null::CreateIndexBuffer(const IndexBuffer& source) {
    return new IndexBuffer_GL(this, source.GetUsage(), source);
}

Light* RenderSystem_Null::CreateLight(unsigned lightIndex) {
    return new Light_GL(this, lightIndex);
}

void RenderSystem_Null::SetMaterial(const Color&, const Color&, const Color&, const Color&, float) {
    ++pushes[20];
}

void RenderSystem_Null::SetLight(unsigned, const Light*) {
    ++lightSetCount;
}

void RenderSystem_Null::DrawPrimitives(bool strip, IndexBuffer&, VertexBuffer&,
                                       unsigned firstVertex, unsigned vertexCount,
                                       unsigned indexCount) {
    lastDraw = {strip, firstVertex, vertexCount, indexCount};
    ++drawCount;
}

// The picture has the mode's size, not the render target's, with every colour byte 0 and every
// alpha byte 255; a 640 × 480 mode gives 1,228,800 bytes.
bool RenderSystem_Null::ReadScreen(ScreenPixels& out) {
    out.width = mode.width;
    out.height = mode.height;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 255;
    }
    return true;
}

}  // namespace VarnelEngine
