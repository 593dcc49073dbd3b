/*
 * Declares a render system without a device. Its Update hooks and SetMaterial each increment one
 * slot of a push counter array, so a test can drive the base class's cached setters and check with
 * GetPushCount whether a state was pushed or filtered out. Draw calls, presents and light settings
 * are counted separately, and the last draw's range is kept. NullDisplay supplies the modes and
 * limits the constructor reports, and SetReady lets a test mimic a lost device.
 */
#pragma once

#include <array>

#include "engine/render/RenderSystem.h"

namespace VarnelEngine {

// What the null backend pretends the display and device offer.
struct NullDisplay {
    VideoMode desktop{1280, 1024, 32};
    std::vector<VideoMode> modes;  // empty: a standard list up to the desktop size
    // These three become stageCount, maxAnisotropy and both maximum texture dimensions of the
    // render system.
    unsigned stageCount = 8;
    unsigned maxAnisotropy = 16;
    unsigned maxTextureSize = 8192;
};

// The render-state cache and bookkeeping without a device, for tests, tools and the
// simulator. Counts every push so callers can check the cache.
class RenderSystem_Null : public RenderSystem {
public:
    RenderSystem_Null(Window* window, MessageManager* log, Config* config,
                      bool keepRequestedWindowSize, const NullDisplay& display = NullDisplay());
    ~RenderSystem_Null() override;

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
    void SetMaterial(const Color& ambient, const Color& diffuse, const Color& specular,
                     const Color& emissive, float power) override;
    // Each hook only counts. The base setters call it when a value changes or force is set, so
    // with force off, setting one new world matrix twice after ResetPushCounts leaves slot 23 at
    // 1.
    void UpdateProjectionMatrix() override { ++pushes[21]; }
    void UpdateViewMatrix() override { ++pushes[22]; }
    void UpdateWorldMatrix() override { ++pushes[23]; }
    void UpdateAmbientColor() override { ++pushes[24]; }
    void UpdateAlphaBlend() override { ++pushes[25]; }
    void UpdateBlend() override { ++pushes[26]; }
    void UpdateTexture(unsigned) override { ++pushes[27]; }
    void UpdateMaxTextureAnisotropy(unsigned) override { ++pushes[28]; }
    void UpdateTextureFilter(unsigned) override { ++pushes[29]; }
    void UpdateTextureAdressU(unsigned) override { ++pushes[30]; }
    void UpdateTextureAdressV(unsigned) override { ++pushes[31]; }
    void UpdateTextureMatrix(unsigned) override { ++pushes[32]; }
    void UpdateCullMode() override { ++pushes[33]; }
    void UpdateLighting() override { ++pushes[34]; }
    void UpdateNormalizeNormals() override { ++pushes[35]; }
    void UpdateZ() override { ++pushes[36]; }
    void UpdateZWrite() override { ++pushes[37]; }
    void SetLight(unsigned lightIndex, const Light* light) override;
    // A black picture of the mode's size.
    bool ReadScreen(ScreenPixels& out) override;

    // Pushes per virtual slot number (20 SetMaterial, 21..37 the Update operations).
    unsigned GetPushCount(unsigned slot) const { return slot < pushes.size() ? pushes[slot] : 0; }
    // Clears every slot, so a test can count only the pushes of the calls that follow.
    void ResetPushCounts() { pushes.fill(0); }

    // The arguments of the most recent DrawPrimitives call; the buffers themselves are not kept.
    struct DrawRecord {
        bool strip = false;
        unsigned firstVertex = 0, vertexCount = 0, indexCount = 0;
    };
    const DrawRecord& GetLastDraw() const { return lastDraw; }
    unsigned GetDrawCount() const { return drawCount; }
    unsigned GetPresentCount() const { return presentCount; }
    unsigned GetLightSetCount() const { return lightSetCount; }

    // Simulates a lost device for tests of the frame's reset path.
    void SetReady(bool on) { ready = on; }

protected:
    void DrawPrimitives(bool strip, IndexBuffer& indices, VertexBuffer& vertices,
                        unsigned firstVertex, unsigned vertexCount, unsigned indexCount) override;

private:
    // Forty slots, of which only 20 to 37 are incremented; GetPushCount answers 0 for any slot at
    // or above 40.
    std::array<unsigned, 40> pushes{};
    DrawRecord lastDraw;
    unsigned drawCount = 0;
    unsigned presentCount = 0;
    unsigned lightSetCount = 0;
    // True between BeginScene and EndScene.
    bool inScene = false;
};

}  // namespace VarnelEngine
