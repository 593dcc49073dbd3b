/*
 * Device-independent part of the renderer. Each state setter caches its value and calls the
 * matching Update hook only when the value changes or force is set; SetDefaultStates sets force to
 * push every state once. InitStageStates must run once stageCount is known and before any
 * per-stage setter, since those index the per-stage vectors; a stage out of range is ignored. The
 * rest picks a video mode from the settings against the modes list, checks indexed draws against
 * their buffers before DrawPrimitives, and copies the screen into an Image.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"
#include "engine/kernel/Window.h"
#include "engine/render/FrameStatistics.h"
#include "engine/render/Image.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/VertexBuffer.h"

namespace VarnelEngine {

namespace {
using PlainError = class Error;  // MessageKind has an enumerator of the same name

// Matrices equal within kEpsilon per term count as unchanged, so float noise does not trigger a
// device update.
bool SameTextureMatrix(const TextureMatrix& a, const TextureMatrix& b) {
    return std::fabs(a.scaleU - b.scaleU) <= kEpsilon &&
           std::fabs(a.scaleV - b.scaleV) <= kEpsilon &&
           std::fabs(a.offsetU - b.offsetU) <= kEpsilon &&
           std::fabs(a.offsetV - b.offsetV) <= kEpsilon;
}
// Last-resort mode text in ChooseSupportedMode once the requested and default modes are both
// unsupported.
const char* kFallbackMode = "640x480x16";
}  // namespace

RenderSystem::RenderSystem(Window* window, MessageManager* log, Config* config,
                           bool keepRequestedWindowSize)
    : log(log),
      config(config),
      window(window),
      videoSettings(config),
      keepRequestedWindowSize(keepRequestedWindowSize) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Refresh() {
    int wanted = videoSettings.GetTextureAnisotropy();
    // A maximum below 1 would make the range empty; 1 always works.
    int highest = static_cast<int>(std::max(1u, maxAnisotropy));
    // A maximum of 8 and a wish of 16 give 8, which is also saved back to the settings.
    int clamped = std::clamp(wanted, 1, highest);
    if (clamped != wanted) {
        videoSettings.SetTextureAnisotropy(clamped);
    }
    for (unsigned stage = 0; stage < stageCount; ++stage) {
        SetMaxTextureAnisotropy(stage, static_cast<unsigned>(clamped));
    }
}

void RenderSystem::CheckVideoMode() {
    std::string text = videoSettings.GetMode();
    bool wantFullscreen = videoSettings.GetFullscreen();
    // "desktop" means the desktop mode at full screen; 24-bit depth is compared as 32, as
    // ChooseSupportedMode records it.
    VideoMode wanted = ToLower(text) == "desktop" ? desktopMode : ParseMode(text);
    if (ToLower(text) == "desktop") {
        wantFullscreen = true;
    }
    if (wanted.depth == 24) {
        wanted.depth = 32;
    }
    // This only raises the flags; Reset clears them again.
    if (!(wanted == mode) || wantFullscreen != fullscreen) {
        needsReset = true;
        texturesLost = true;
    }
}

void RenderSystem::Reset(unsigned flags) {
    // Bit 1 ends a pending reset and marks the system ready, bit 2 clears the lost-texture flag;
    // flags 3 does both.
    if (flags & 1) {
        needsReset = false;
        ready = true;
    }
    if (flags & 2) {
        texturesLost = false;
    }
}

void RenderSystem::DrawIndexedPrimitive(bool strip, IndexBuffer& indices, VertexBuffer& vertices,
                                        unsigned primitiveCount) {
    vertices.Prepare();
    indices.Prepare();
    // A dirty range is refreshed first so the minimum index and range checked below match the
    // current indices.
    if (indices.IsRangeDirty()) {
        indices.UpdateRange();
    }
    // A strip of 10 triangles needs 12 indices, a list of 10 needs 30.
    unsigned indexCount = strip ? primitiveCount + 2 : primitiveCount * 3;
    if (primitiveCount == 0 || indexCount > indices.GetCount()) {
        // Reading past the buffer would draw garbage or crash.
        if (primitiveCount != 0 && log) {
            log->Error("RenderSystem::DrawIndexedPrimitive: " + UIntToText(indexCount) +
                       " indices requested, " + UIntToText(indices.GetCount()) + " present");
        }
        return;
    }
    unsigned first = indices.GetMinIndex();
    unsigned count = indices.GetIndexRange();
    // Every index must name a vertex: minimum 4 with a range of 10 reaches index 13 and needs at
    // least 14 vertices.
    if (first + count > vertices.GetVertexCount()) {
        if (log) {
            log->Error("RenderSystem::DrawIndexedPrimitive: index " +
                       UIntToText(first + count - 1) + " beyond " +
                       UIntToText(vertices.GetVertexCount()) + " vertices");
        }
        return;
    }
    // Only draws that pass both checks are counted.
    if (frameStatistics) {
        frameStatistics->AddDraw(primitiveCount);
    }
    DrawPrimitives(strip, indices, vertices, first, count, indexCount);
}

// Textures are refused here: the call logs, returns null and ignores the image and flag.
Texture2D* RenderSystem::CreateTexture(const std::string& name, Image*, bool) {
    if (log) {
        log->Error("RenderSystem: textures are not available (\"" + name + "\")");
    }
    return nullptr;
}

void RenderSystem::CaptureScreen(Image& out) {
    ScreenPixels screen;
    if (!ReadScreen(screen) || screen.width == 0 || screen.height == 0) {
        throw PlainError("Error creating temporary surface!");
    }
    // Any mode but 32-bit, 16-bit included, captures at 24 bits.
    unsigned depth = mode.depth == 32 ? 32 : 24;
    if (!out.Create(screen.width, screen.height, log, depth)) {
        throw PlainError("Error creating temporary surface!");
    }
    // Both are bottom-up rows of R, G, B(, A).
    std::uint8_t* to = out.GetPixels();
    const std::uint8_t* from = screen.rgba.data();
    std::size_t count = static_cast<std::size_t>(screen.width) * screen.height;
    // The source has four bytes per pixel; the output takes R, G, B and, at 32 bits, an opaque
    // alpha of 255.
    for (std::size_t i = 0; i < count; ++i, from += 4) {
        *to++ = from[0];
        *to++ = from[1];
        *to++ = from[2];
        if (depth == 32) {
            *to++ = 255;
        }
    }
}

void RenderSystem::InitStageStates() {
    // Per-stage caches are sized here; their zero values are overwritten at once by
    // SetDefaultStates, which pushes every state under force.
    stageTexture.assign(stageCount, nullptr);
    stageAnisotropy.assign(stageCount, 0);
    stageFilter.assign(stageCount, 0);
    stageAddressU.assign(stageCount, 0);
    stageAddressV.assign(stageCount, 0);
    stageTextureMatrix.assign(stageCount, TextureMatrix{});
    ready = true;
    SetDefaultStates();
}

void RenderSystem::SetDefaultStates() {
    // force makes every setter below skip its equality test, so each value reaches the device even
    // where the cache already held it; it must be cleared again at the end.
    force = true;
    SetMaterial(Color(0.6f, 0.6f, 0.6f, 1), Color(1, 1, 1, 1), Color(0, 0, 0, 0), Color(0, 0, 0, 1),
                0.0f);
    view = Matrix4::Identity();
    UpdateViewMatrix();
    SetWorldMatrix(Matrix4::Identity());
    SetAmbientColor(Color(0, 0, 0, 1));
    SetAlphaBlend(false);
    SetBlend(0, 0);
    for (unsigned stage = 0; stage < stageCount; ++stage) {
        SetTexture(stage, nullptr);
        SetMaxTextureAnisotropy(stage, 1);
        SetTextureFilter(stage, kFilterBilinear);
        SetTextureAddressU(stage, kAddressWrap);
        SetTextureAddressV(stage, kAddressWrap);
        SetTextureMatrix(stage, 1, 1, 0, 0);
    }
    SetCullMode(kCullNone);
    SetLighting(false);
    SetNormalizeNormals(false);
    SetZ(false);
    SetZWrite(true);
    force = false;
}

void RenderSystem::SetProjectionMatrix(const Matrix4& m) {
    // Each setter follows this pattern: unchanged values are skipped unless force is on, so hooks
    // run only on real changes.
    if (!force && m == projection) {
        return;
    }
    projection = m;
    UpdateProjectionMatrix();
}

void RenderSystem::SetViewMatrix(const Matrix4& m) {
    if (!force && m == view) {
        return;
    }
    view = m;
    UpdateViewMatrix();
}

void RenderSystem::SetWorldMatrix(const Matrix4& m) {
    if (!force && m == world) {
        return;
    }
    world = m;
    UpdateWorldMatrix();
}

void RenderSystem::SetAmbientColor(const Color& c) {
    if (!force && c == ambient) {
        return;
    }
    ambient = c;
    UpdateAmbientColor();
}

void RenderSystem::SetAlphaBlend(bool on) {
    if (!force && on == alphaBlend) {
        return;
    }
    alphaBlend = on;
    UpdateAlphaBlend();
}

void RenderSystem::SetBlend(unsigned src, unsigned dst) {
    // Both factors must match for the call to be skipped.
    if (!force && src == srcBlend && dst == dstBlend) {
        return;
    }
    srcBlend = src;
    dstBlend = dst;
    UpdateBlend();
}

void RenderSystem::SetTexture(unsigned stage, Texture2D* texture) {
    // Stages at or beyond stageCount are ignored before the cache is touched.
    if (stage >= stageCount || (!force && texture == stageTexture[stage])) {
        return;
    }
    stageTexture[stage] = texture;
    UpdateTexture(stage);
}

void RenderSystem::SetMaxTextureAnisotropy(unsigned stage, unsigned anisotropy) {
    if (stage >= stageCount || (!force && anisotropy == stageAnisotropy[stage])) {
        return;
    }
    stageAnisotropy[stage] = anisotropy;
    UpdateMaxTextureAnisotropy(stage);
}

void RenderSystem::SetTextureFilter(unsigned stage, unsigned filter) {
    if (stage >= stageCount || (!force && filter == stageFilter[stage])) {
        return;
    }
    stageFilter[stage] = filter;
    UpdateTextureFilter(stage);
}

void RenderSystem::SetTextureAddressU(unsigned stage, unsigned code) {
    if (stage >= stageCount || (!force && code == stageAddressU[stage])) {
        return;
    }
    stageAddressU[stage] = code;
    UpdateTextureAdressU(stage);
}

void RenderSystem::SetTextureAddressV(unsigned stage, unsigned code) {
    if (stage >= stageCount || (!force && code == stageAddressV[stage])) {
        return;
    }
    stageAddressV[stage] = code;
    UpdateTextureAdressV(stage);
}

void RenderSystem::SetTextureMatrix(unsigned stage, float scaleU, float scaleV, float offsetU,
                                    float offsetV) {
    if (stage >= stageCount) {
        return;
    }
    TextureMatrix m{scaleU, scaleV, offsetU, offsetV};
    if (!force && SameTextureMatrix(m, stageTextureMatrix[stage])) {
        return;
    }
    stageTextureMatrix[stage] = m;
    UpdateTextureMatrix(stage);
}

void RenderSystem::SetCullMode(unsigned m) {
    if (!force && m == cullMode) {
        return;
    }
    cullMode = m;
    UpdateCullMode();
}

void RenderSystem::SetLighting(bool on) {
    if (!force && on == lighting) {
        return;
    }
    lighting = on;
    UpdateLighting();
}

void RenderSystem::SetNormalizeNormals(bool on) {
    if (!force && on == normalizeNormals) {
        return;
    }
    normalizeNormals = on;
    UpdateNormalizeNormals();
}

void RenderSystem::SetZ(bool on) {
    if (!force && on == depthTest) {
        return;
    }
    depthTest = on;
    UpdateZ();
}

void RenderSystem::SetZWrite(bool on) {
    if (!force && on == depthWrite) {
        return;
    }
    depthWrite = on;
    UpdateZWrite();
}

VideoMode RenderSystem::ParseMode(const std::string& text) {
    // "1024x768x32" splits at 4 and 8 into 1024, 768 and 32; without a second 'x' the result is
    // 640x480x16, and a part that is not a number reads as 0.
    std::size_t first = text.find('x');
    std::size_t second = first == std::string::npos ? first : text.find('x', first + 1);
    if (second == std::string::npos) {
        return {640, 480, 16};
    }
    auto number = [](const std::string& part) {
        return static_cast<unsigned>(std::strtoul(part.c_str(), nullptr, 10));
    };
    return {number(text.substr(0, first)), number(text.substr(first + 1, second - first - 1)),
            number(text.substr(second + 1))};
}

std::string RenderSystem::ModeText(const VideoMode& m) {
    return UIntToText(m.width) + "x" + UIntToText(m.height) + "x" + UIntToText(m.depth);
}

std::vector<VideoMode> RenderSystem::NormalizeModes(std::vector<VideoMode> list) {
    std::vector<VideoMode> result;
    for (VideoMode m : list) {
        // Modes below 640 by 400 are dropped, 24-bit depth is folded into 32 and duplicates
        // removed: 1024x768x24 and 1024x768x32 end as one entry.
        if (m.width < 640 || m.height < 400) {
            continue;
        }
        if (m.depth == 24) {
            m.depth = 32;
        }
        if (std::find(result.begin(), result.end(), m) == result.end()) {
            result.push_back(m);
        }
    }
    // Largest first: by width, then height, then depth, all descending.
    std::sort(result.begin(), result.end(), [](const VideoMode& a, const VideoMode& b) {
        if (a.width != b.width) {
            return a.width > b.width;
        }
        if (a.height != b.height) {
            return a.height > b.height;
        }
        return a.depth > b.depth;
    });
    return result;
}

PixelSize RenderSystem::RenderTargetSize(PixelSize area, const VideoMode& m, int maxHeight) {
    // An empty area falls back to the mode's size, at least 1 by 1.
    if (area.width == 0 || area.height == 0) {
        return {std::max(1u, m.width), std::max(1u, m.height)};
    }
    // The cap never goes below 240 lines; a maxHeight of 0 or less means no cap.
    if (maxHeight <= 0 || area.height <= static_cast<unsigned>(std::max(maxHeight, 240))) {
        return area;
    }
    const unsigned lines = static_cast<unsigned>(std::max(maxHeight, 240));
    // Width keeps the aspect ratio: 1920x1080 with maxHeight 720 gives 1280x720; with maxHeight
    // 100 the cap is 240 and the width lround(426.67) = 427.
    const auto width = static_cast<unsigned>(
        std::lround(static_cast<double>(area.width) * lines / static_cast<double>(area.height)));
    return {std::max(1u, width), lines};
}

void RenderSystem::ChooseVideoMode(const std::string& backendName) {
    const std::string requested = videoSettings.GetMode();
    ChooseSupportedMode(backendName);
    // The warning compares mode texts, so it appears whenever ChooseSupportedMode rewrote the
    // setting.
    if (videoSettings.GetMode() != requested && log) {
        log->Warning(backendName + ": video mode \"" + requested + "\" is not supported, using \"" +
                     videoSettings.GetMode() + "\"");
    }
}

void RenderSystem::ChooseSupportedMode(const std::string& backendName) {
    // Each pass re-reads the mode text, since a failed pass rewrites the setting: the requested
    // mode, then the default, then kFallbackMode.
    for (;;) {
        unsigned desktopW = desktopMode.width, desktopH = desktopMode.height;
        std::string text = videoSettings.GetMode();
        VideoMode wanted;
        if (ToLower(text) == "desktop") {
            wanted = desktopMode;
            videoSettings.SetFullscreen(true);
        } else {
            wanted = ParseMode(text);
        }
        bool wantFullscreen = videoSettings.GetFullscreen();
        // Full screen, a kept window size or a window strictly smaller than the desktop on both
        // sides must match a listed mode exactly.
        if (wantFullscreen || keepRequestedWindowSize ||
            (wanted.width < desktopW && wanted.height < desktopH)) {
            VideoMode record = wanted;
            if (record.depth == 24) {
                record.depth = 32;  // 24-bit modes are recorded as 32
            }
            if (std::find(modes.begin(), modes.end(), record) != modes.end()) {
                mode = record;
                break;
            }
            // The fallback itself missing ends the search; going back to a default that is
            // missing too would loop for ever.
            if (text == kFallbackMode) {
                log->Fatal(backendName + ": Failed to find compatible video mode");
            }
            // If the failing mode already was the default, go straight to the fallback; resetting
            // to the default again would repeat it.
            if (text == videoSettings.GetDefaultMode()) {
                videoSettings.SetMode(kFallbackMode);
            } else {
                videoSettings.ResetModeToDefault();
            }
            continue;
        }
        // A window that would not fit on the desktop: the largest 4:3-friendly mode below it.
        VideoMode best{640, 480, wanted.depth};
        for (const VideoMode& m : modes) {
            // Only modes with width divisible by 4 and height by 3, strictly inside the desktop
            // and larger than the best so far on both sides, win: on a 1366x768 desktop 1280x720
            // qualifies but 1024x768 does not.
            if (m.width % 4 == 0 && m.height % 3 == 0 && m.width < desktopW &&
                m.height < desktopH && m.width > best.width && m.height > best.height) {
                best.width = m.width;
                best.height = m.height;
            }
        }
        // The chosen size is written back to the settings, with the requested depth.
        videoSettings.SetMode(ModeText(best));
        mode = best;
        break;
    }
    // fullscreen and the render target come from the final mode and setting.
    fullscreen = videoSettings.GetFullscreen();
    target = {mode.width, mode.height};
}

}  // namespace VarnelEngine
