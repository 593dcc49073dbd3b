#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/render/Color.h"
#include "engine/render/VideoSettings.h"

namespace VarnelEngine {

class Camera;
class Config;
class FrameStatistics;
class Image;
class IndexBuffer;
class Light;
class MessageManager;
class Texture2D;
class VertexBuffer;
class Window;

// Blend factor codes: 0 and 1 one, 2 destination colour, 3 inverse destination colour,
// 4 source alpha, 5 inverse source alpha, 6 destination alpha, 7 inverse destination alpha,
// 8 source alpha saturated, 9 source colour, 10 inverse source colour, above 10 zero.
enum BlendFactor : unsigned {
    kBlendOne = 1,
    kBlendDestColor = 2,
    kBlendInvDestColor = 3,
    kBlendSrcAlpha = 4,
    kBlendInvSrcAlpha = 5,
    kBlendDestAlpha = 6,
    kBlendInvDestAlpha = 7,
    kBlendSrcAlphaSaturate = 8,
    kBlendSrcColor = 9,
    kBlendInvSrcColor = 10,
    kBlendZero = 11
};

// 0 nearest, 1 bilinear, 2 trilinear (anisotropic from r_texture_anisotropy 2 on).
enum TextureFilter : unsigned { kFilterNearest = 0, kFilterBilinear = 1, kFilterTrilinear = 2 };

// Per axis: 0 clamp, anything else wrap.
enum TextureAddress : unsigned { kAddressClamp = 0, kAddressWrap = 1 };

// 0 none, 1 cull clockwise triangles, 2 cull counter-clockwise triangles.
enum CullMode : unsigned { kCullNone = 0, kCullClockwise = 1, kCullCounterClockwise = 2 };

struct TextureMatrix {
    float scaleU = 0, scaleV = 0, offsetU = 0, offsetV = 0;
};

// One display mode; 24-bit modes are recorded as 32.
struct VideoMode {
    unsigned width = 0, height = 0, depth = 0;
    bool operator==(const VideoMode&) const = default;
};

// A size in pixels.
struct PixelSize {
    unsigned width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// Bottom-up rows of R, G, B, A bytes (alpha 255): the layout of a 32-bit Image.
struct ScreenPixels {
    unsigned width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// The fixed pipeline behind a render-state cache. Setters push a state only when it differs
// from the cached one (floats within kEpsilon) or while force is set.
class RenderSystem {
public:
    RenderSystem(Window* window, MessageManager* log, Config* config, bool keepRequestedWindowSize);
    virtual ~RenderSystem();

    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Counting for benchmarks: every render system of the process adds its frames to this
    // one (nullptr, the default, counts nothing). Not owned.
    static void SetFrameStatistics(FrameStatistics* statistics) { frameStatistics = statistics; }
    static FrameStatistics* GetFrameStatistics() { return frameStatistics; }

    virtual void Refresh();
    virtual void BeginScene() {}
    virtual void EndScene() {}
    virtual void SwapBuffers() {}
    virtual void CheckVideoMode();
    virtual void Reset(unsigned flags);
    virtual void DrawIndexedPrimitive(bool strip, IndexBuffer& indices, VertexBuffer& vertices,
                                      unsigned primitiveCount);
    virtual Camera* CreateCamera(bool orthographic) = 0;
    virtual VertexBuffer* CreateVertexBuffer(unsigned usage, bool hasColors,
                                             unsigned vertexCount) = 0;
    virtual VertexBuffer* CreateVertexBuffer(unsigned usage, bool hasColors,
                                             const VertexBuffer& source) = 0;
    virtual VertexBuffer* CreateVertexBuffer(const VertexBuffer& source) = 0;
    virtual IndexBuffer* CreateIndexBuffer(unsigned usage, unsigned indexCount) = 0;
    virtual IndexBuffer* CreateIndexBuffer(unsigned usage, const IndexBuffer& source) = 0;
    virtual IndexBuffer* CreateIndexBuffer(const IndexBuffer& source) = 0;
    // Texture hooks: the texture classes provide these.
    virtual Texture2D* CreateTexture(const std::string& name, Image* image, bool mipMapped);
    virtual Light* CreateLight(unsigned lightIndex) = 0;
    // The last picture as a 32-bit image (24-bit in a 16-bit mode); throws Error when there
    // is none.
    virtual void CaptureScreen(Image& out);
    virtual void InitStageStates();
    virtual void SetDefaultStates();
    virtual void SetMaterial(const Color& ambient, const Color& diffuse, const Color& specular,
                             const Color& emissive, float power) = 0;
    virtual void UpdateProjectionMatrix() = 0;
    virtual void UpdateViewMatrix() = 0;
    virtual void UpdateWorldMatrix() = 0;
    virtual void UpdateAmbientColor() = 0;
    virtual void UpdateAlphaBlend() = 0;
    virtual void UpdateBlend() = 0;
    virtual void UpdateTexture(unsigned stage) = 0;
    virtual void UpdateMaxTextureAnisotropy(unsigned stage) = 0;
    virtual void UpdateTextureFilter(unsigned stage) = 0;
    virtual void UpdateTextureAdressU(unsigned stage) = 0;
    virtual void UpdateTextureAdressV(unsigned stage) = 0;
    virtual void UpdateTextureMatrix(unsigned stage) = 0;
    virtual void UpdateCullMode() = 0;
    virtual void UpdateLighting() = 0;
    virtual void UpdateNormalizeNormals() = 0;
    virtual void UpdateZ() = 0;
    virtual void UpdateZWrite() = 0;

    // Device hooks of cameras and lights. The projection is the device (left-handed,
    // depth 0..1, row-vector) matrix; the backend converts it.
    virtual void LoadProjection(const Matrix4& deviceProjection) {
        loadedProjection = deviceProjection;
    }
    // The light's current values for its device light number; null switches it off.
    virtual void SetLight(unsigned lightIndex, const Light* light) {
        (void)lightIndex;
        (void)light;
    }
    // Flat layers drawn in order without depth (the GUI) can be drawn in two passes so that
    // what a later layer covers with opaque texels is never filled: kLayerCover draws the
    // opaque texels only, unblended, topmost layer first, at a depth that grows smaller
    // with the layer; kLayerBlend then draws the rest, blended, in order, where nothing
    // nearer was drawn. kLayerOff draws as the states say. A backend without a depth
    // buffer ignores it, and the caller then draws the layers once, in order.
    // kLayerSolid is kLayerCover for parts known to be opaque throughout: drawn without any
    // per-fragment alpha test, so hidden fragments are dropped before they are shaded.
    enum LayerPass : unsigned { kLayerOff = 0, kLayerCover = 1, kLayerBlend = 2, kLayerSolid = 3 };
    virtual bool SupportsLayers() const { return false; }
    virtual void SetLayer(LayerPass /*pass*/, float /*depth*/) {}
    // The next draws show their pictures at no more than a texel per pixel (the model manager
    // says so per flat layer): mip level 0 is then the only one a mip-mapped filter can
    // choose, and a backend may leave out the level choice, to the same picture.
    virtual void SetBaseLevelOnly(bool /*only*/) {}

    // Reads the frame drawn, before it is presented (a window's back buffer is undefined
    // afterwards); false when there is none.
    virtual bool ReadScreen(ScreenPixels& out) {
        (void)out;
        return false;
    }

    // State setters (non-virtual).
    void SetProjectionMatrix(const Matrix4& m);
    void SetViewMatrix(const Matrix4& m);
    void SetWorldMatrix(const Matrix4& m);
    void SetAmbientColor(const Color& c);
    void SetAlphaBlend(bool on);
    void SetBlend(unsigned src, unsigned dst);
    void SetTexture(unsigned stage, Texture2D* texture);
    void SetMaxTextureAnisotropy(unsigned stage, unsigned anisotropy);
    void SetTextureFilter(unsigned stage, unsigned filter);
    void SetTextureAddressU(unsigned stage, unsigned code);
    void SetTextureAddressV(unsigned stage, unsigned code);
    void SetTextureMatrix(unsigned stage, float scaleU, float scaleV, float offsetU, float offsetV);
    void SetCullMode(unsigned mode);
    void SetLighting(bool on);
    void SetNormalizeNormals(bool on);
    void SetZ(bool on);
    void SetZWrite(bool on);

    // Accessors.
    bool IsReady() const { return ready; }
    bool NeedsReset() const { return needsReset; }
    bool TexturesLost() const { return texturesLost; }
    unsigned GetStageCount() const { return stageCount; }
    unsigned GetMaxTextureWidth() const { return maxTextureWidth; }
    unsigned GetMaxTextureHeight() const { return maxTextureHeight; }
    unsigned GetMaxAnisotropy() const { return maxAnisotropy; }
    const VideoMode& GetMode() const { return mode; }
    bool IsFullscreen() const { return fullscreen; }
    const VideoMode& GetDesktopMode() const { return desktopMode; }
    // The size the frame is drawn at (the mode's size on backends without a window).
    PixelSize GetRenderTarget() const { return target; }
    // Modes of at least 640 × 400, sorted by width, height and depth, descending.
    const std::vector<VideoMode>& GetModes() const { return modes; }
    VideoSettings& GetVideoSettings() { return videoSettings; }
    Window* GetWindow() const { return window; }
    MessageManager* GetLog() const { return log; }

    const Matrix4& GetProjection() const { return projection; }
    const Matrix4& GetView() const { return view; }
    const Matrix4& GetWorld() const { return world; }
    const Matrix4& GetLoadedProjection() const { return loadedProjection; }
    const Color& GetAmbient() const { return ambient; }
    bool GetAlphaBlend() const { return alphaBlend; }
    unsigned GetSrcBlend() const { return srcBlend; }
    unsigned GetDstBlend() const { return dstBlend; }
    Texture2D* GetTexture(unsigned stage) const { return stageTexture[stage]; }
    unsigned GetTextureAnisotropy(unsigned stage) const { return stageAnisotropy[stage]; }
    unsigned GetTextureFilter(unsigned stage) const { return stageFilter[stage]; }
    unsigned GetTextureAddressU(unsigned stage) const { return stageAddressU[stage]; }
    unsigned GetTextureAddressV(unsigned stage) const { return stageAddressV[stage]; }
    const TextureMatrix& GetTextureMatrix(unsigned stage) const {
        return stageTextureMatrix[stage];
    }
    unsigned GetCullMode() const { return cullMode; }
    bool GetLighting() const { return lighting; }
    bool GetNormalizeNormals() const { return normalizeNormals; }
    bool GetZ() const { return depthTest; }
    bool GetZWrite() const { return depthWrite; }

    // Parses "WxHxD" at the first two "x"; a missing separator gives 640 × 480 × 16.
    static VideoMode ParseMode(const std::string& text);
    static std::string ModeText(const VideoMode& mode);
    // Keeps modes of at least 640 × 400, records 24 bits as 32, drops duplicates and sorts by
    // width, height and depth, descending.
    static std::vector<VideoMode> NormalizeModes(std::vector<VideoMode> modes);
    // The render target for a letterboxed picture area of area pixels: the area itself, so
    // nothing is stretched, scaled down to maxHeight lines when it is taller (0 or less: no
    // cap; at least 240). An empty area (a window not shown yet) gives the mode's size.
    static PixelSize RenderTargetSize(PixelSize area, const VideoMode& mode, int maxHeight);

    unsigned clearFlags = 3;  // bit 0 colour, bit 1 depth, bit 2 stencil
    Color clearColor{0, 0, 0, 1};

protected:
    // Chooses the mode from v_mode, v_fullscreen, modes and desktopMode, rewriting v_mode
    // where the rules say so (with a warning); fatal when even "640x480x16" is not available.
    void ChooseVideoMode(const std::string& backendName);
    void ChooseSupportedMode(const std::string& backendName);
    // Draws the prepared buffers: vertices [firstVertex, firstVertex + vertexCount).
    virtual void DrawPrimitives(bool strip, IndexBuffer& indices, VertexBuffer& vertices,
                                unsigned firstVertex, unsigned vertexCount,
                                unsigned indexCount) = 0;

    static inline FrameStatistics* frameStatistics = nullptr;

    MessageManager* log;
    Config* config;
    Window* window;
    VideoSettings videoSettings;
    bool keepRequestedWindowSize;

    VideoMode desktopMode;
    std::vector<VideoMode> modes;
    VideoMode mode;           // the mode in use
    PixelSize target;         // the frame's size in pixels
    bool fullscreen = false;  // the mode in use is fullscreen

    unsigned maxTextureWidth = 0, maxTextureHeight = 0;
    unsigned stageCount = 0;
    unsigned maxAnisotropy = 1;
    bool ready = false;
    bool needsReset = false;
    bool texturesLost = false;
    bool force = false;

    Matrix4 projection, view, world;
    Matrix4 loadedProjection;
    Color ambient{0, 0, 0, 1};
    bool alphaBlend = false;
    unsigned srcBlend = 0, dstBlend = 0;
    std::vector<Texture2D*> stageTexture;
    std::vector<unsigned> stageAnisotropy;
    std::vector<unsigned> stageFilter;
    std::vector<unsigned> stageAddressU;
    std::vector<unsigned> stageAddressV;
    std::vector<TextureMatrix> stageTextureMatrix;
    unsigned cullMode = 0;
    bool lighting = false;
    bool normalizeNormals = false;
    bool depthTest = false;
    bool depthWrite = true;
};

}  // namespace VarnelEngine
