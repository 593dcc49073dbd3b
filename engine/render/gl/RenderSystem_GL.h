#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/kernel/Window.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace VarnelEngine {

class BufferRevision;

// The fixed-function pipeline of an OpenGL 2.1 compatibility context. A frame has the
// letterboxed picture's size in real pixels (fullscreen or a resized window) and is drawn
// straight into the window's back buffer, clipped to the picture: a copy would cost a whole
// extra pass on a software rasteriser. Only "v_max_render_height" makes the frame smaller
// than the picture; it is then drawn into an off-screen framebuffer and stretched when
// presented. The screen is read before the frame is presented, while it is still defined.
class RenderSystem_GL : public RenderSystem {
public:
    // The window must be an OpenGL window; a context that cannot be made is fatal.
    RenderSystem_GL(Window* window, MessageManager* log, Config* config,
                    bool keepRequestedWindowSize);
    ~RenderSystem_GL() override;

    void Refresh() override;
    void BeginScene() override;
    void EndScene() override;
    void SwapBuffers() override;
    void Reset(unsigned flags) override;
    Camera* CreateCamera(bool orthographic) override;
    VertexBuffer* CreateVertexBuffer(unsigned usage, bool hasColors, unsigned vertexCount) override;
    VertexBuffer* CreateVertexBuffer(unsigned usage, bool hasColors,
                                     const VertexBuffer& source) override;
    VertexBuffer* CreateVertexBuffer(const VertexBuffer& source) override;
    IndexBuffer* CreateIndexBuffer(unsigned usage, unsigned indexCount) override;
    IndexBuffer* CreateIndexBuffer(unsigned usage, const IndexBuffer& source) override;
    IndexBuffer* CreateIndexBuffer(const IndexBuffer& source) override;
    Light* CreateLight(unsigned lightIndex) override;
    void SetDefaultStates() override;
    void SetMaterial(const Color& ambient, const Color& diffuse, const Color& specular,
                     const Color& emissive, float power) override;
    void UpdateProjectionMatrix() override;
    void UpdateViewMatrix() override;
    void UpdateWorldMatrix() override;
    void UpdateAmbientColor() override;
    void UpdateAlphaBlend() override;
    void UpdateBlend() override;
    void UpdateTexture(unsigned stage) override;
    void UpdateMaxTextureAnisotropy(unsigned stage) override;
    void UpdateTextureFilter(unsigned stage) override;
    void UpdateTextureAdressU(unsigned stage) override;
    void UpdateTextureAdressV(unsigned stage) override;
    void UpdateTextureMatrix(unsigned stage) override;
    void UpdateCullMode() override;
    void UpdateLighting() override;
    void UpdateNormalizeNormals() override;
    void UpdateZ() override;
    void UpdateZWrite() override;
    void LoadProjection(const Matrix4& deviceProjection) override;
    void SetLight(unsigned lightIndex, const Light* light) override;
    bool ReadScreen(ScreenPixels& out) override;
    bool SupportsLayers() const override { return true; }
    void SetLayer(LayerPass pass, float depth) override;
    void SetBaseLevelOnly(bool only) override;

    // The texture classes answer with the GL texture object of a texture (building it on the
    // main thread the first time) and whether it has mip-maps; 0 leaves the stage untextured.
    using TextureResolver = std::function<unsigned(Texture2D* texture, bool& hasMipMaps)>;
    void SetTextureResolver(TextureResolver resolver) { textureResolver = std::move(resolver); }

    // The GL equivalent of a device projection (left-handed, depth 0..1, row-vector layout):
    // S · P · Z with S flipping z and Z remapping depth to -1..1; optionally shifted by half a
    // pixel so pixel centres sit where the device puts them.
    static Matrix4 GLProjection(const Matrix4& deviceProjection, unsigned width = 0,
                                unsigned height = 0);
    // GL blend factor of an engine code.
    static unsigned BlendFactorOf(unsigned code);
    // Whether a GL_RENDERER string names a rasteriser that runs on the CPU. There, blending
    // two mip levels doubles the texture work of every fragment, so trilinear stages under a
    // projection without perspective (the GUI's flat layers, each drawn at one scale) read
    // the nearest level only. Under perspective the level changes across a surface and the
    // blend hides the seams; on a GPU it costs nothing, and every stage stays trilinear.
    static bool IsSoftwareRenderer(const char* renderer);
    // The minifying filter of a trilinear stage (GL enum). On a CPU rasteriser a flat layer
    // reads the nearest level only, and level 0 with no level choice where it is known to
    // be shown at no more than a texel per pixel: finding the level costs as much per
    // fragment as the blend of two.
    static unsigned TrilinearMinFilter(bool hasMipMaps, bool software, bool flat,
                                       bool baseLevelOnly);

    // A texture object was made or deleted: its name may come back with GL's default
    // parameters, so what was applied to it before no longer holds.
    void ForgetTexture(unsigned object);

    SDL_GLContext GetContext() const { return context; }
    unsigned GetMaxLights() const { return maxLights; }

protected:
    void DrawPrimitives(bool strip, IndexBuffer& indices, VertexBuffer& vertices,
                        unsigned firstVertex, unsigned vertexCount, unsigned indexCount) override;

private:
    struct LightState {
        bool on = false;
        Light values{0};
    };
    struct MaterialState {
        Color ambient, diffuse, specular, emissive;
        float power = 0;
    };
    // The parameters ApplySampler last gave one texture object (GL enums).
    struct SamplerState {
        unsigned minFilter = GL_LINEAR, magFilter = GL_LINEAR;
        float anisotropy = 1.0f;
        unsigned wrapS = GL_REPEAT, wrapT = GL_REPEAT;
        bool operator==(const SamplerState&) const = default;
    };

    // Exact comparison: the material cache must not swallow small changes.
    static bool SameMaterial(const MaterialState& a, const MaterialState& b);

    void EnumerateModes();
    void CreateDevice(bool logCapabilities);
    bool CreateFramebuffer();
    // Follows the window's letterboxed area; false when a new framebuffer failed.
    bool FitRenderTarget();
    // Draws into the window's back buffer, clipped to the picture, clearing the bars.
    void BindWindowTarget();
    void DestroyFramebuffer();
    void ApplySampler(unsigned stage);
    void ApplyLight(unsigned index);
    void LoadModelView();
    void ApplyMaterial();
    void ApplyAlphaTest();
    void ApplyVsync();
    void ReportErrors(const char* operation);
    // The driver's copy of a vertex or index buffer, kept while the buffer is drawn: static
    // geometry goes to the driver once, and draws never read from the game's memory.
    struct BufferCopy {
        unsigned object = 0;
        std::uint64_t revision = 0;
        std::size_t size = 0;          // the driver's storage, at most the buffer's size
        std::size_t from = 0, to = 0;  // the bytes copied since the last write
        unsigned lastFrame = 0;
    };
    // Binds the copy of a buffer of size bytes to target, with at least bytes from..to of
    // data up to date; returns the GL buffer.
    unsigned BindCopy(unsigned target, const BufferRevision& written, const std::uint8_t* data,
                      std::size_t size, std::size_t from, std::size_t to);
    // Lets go of the copies of buffers no draw has used for a while (freed ones among them).
    void SweepCopies();
    // Fragment counting for the frame statistics, from the frame's first scene to its copy
    // to the window.
    void BeginCounting();
    void EndCounting();

    SDL_GLContext context = nullptr;
    unsigned framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
    // The frame goes straight to the window (the target is the picture's size).
    bool direct = false;
    bool targetReady = false;
    // A frame was drawn since the last present: the back buffer holds it.
    bool frameDrawn = false;
    PixelRect picture{};
    bool windowHasAlpha = false;
    unsigned maxLights = 8;
    bool hasAnisotropy = false;
    bool softwareRenderer = false;
    bool flatProjection = false;  // the loaded projection has no perspective
    bool baseLevelOnly = false;   // SetBaseLevelOnly
    bool hasBgraArrays = false;
    bool finishOnPresent = false;
    bool normalArrayOn = false;  // GL_NORMAL_ARRAY, off for vertices without normals
    bool vsyncWarned = false;
    std::vector<LightState> lightStates;
    MaterialState material;
    bool materialApplied = false;
    std::unordered_map<unsigned, SamplerState> samplerStates;
    bool colorMaterialOn = false;
    std::vector<unsigned> stageObject;  // GL texture object bound per stage, 0 for none
    std::vector<bool> stageMipMaps;
    unsigned texturedStages = 0;  // stages below this may hold a texture
    std::vector<std::uint8_t> colorScratch;
    std::unordered_map<std::uint64_t, BufferCopy> bufferCopies;  // by buffer serial
    unsigned frameNumber = 0;
    std::set<unsigned> refusedLights;
    TextureResolver textureResolver;
    unsigned sampleQuery = 0;
    unsigned shadedQuery = 0;  // fragments shaded, tested or not (per draw only)
    bool counting = false;
    enum AlphaTest { kAlphaTestOff, kAlphaTestVisible, kAlphaTestOpaque, kAlphaTestTranslucent };
    AlphaTest alphaTest = kAlphaTestOff;
    LayerPass layer = kLayerOff;
};

}  // namespace VarnelEngine
