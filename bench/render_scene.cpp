// Draws a scene the size of a level through the GL render system at 1024 × 768 and reports
// frames per second and the main thread's CPU milliseconds per frame.
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/config/Config.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/CameraManager.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/LightManager.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/gl/RenderSystem_GL.h"

using namespace VarnelEngine;

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Mesh {
    std::unique_ptr<VertexBuffer> vb;
    std::unique_ptr<IndexBuffer> ib;
    unsigned triangles = 0;
};

// A hexagonal plate: top fan and six side quads.
Mesh MakeCell(RenderSystem& rs) {
    Mesh m;
    m.vb.reset(rs.CreateVertexBuffer(0, false, 7 + 24));
    m.ib.reset(rs.CreateIndexBuffer(0, 18 + 36));
    m.vb->SetPosition(0, {0, 0.2f, 0});
    m.vb->SetNormal(0, {0, 1, 0});
    for (unsigned i = 0; i < 6; ++i) {
        float a = i * kPi / 3;
        m.vb->SetPosition(1 + i, {std::cos(a), 0.2f, std::sin(a)});
        m.vb->SetNormal(1 + i, {0, 1, 0});
        m.vb->SetTexCoord(1 + i, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        m.ib->SetIndex(i * 3, 0);
        m.ib->SetIndex(i * 3 + 1, 1 + (i + 1) % 6);
        m.ib->SetIndex(i * 3 + 2, 1 + i);
        float b = (i + 1) * kPi / 3;
        Vector3 n{std::cos(a + kPi / 6), 0, std::sin(a + kPi / 6)};
        Vector3 corners[4] = {{std::cos(a), 0.2f, std::sin(a)},
                              {std::cos(b), 0.2f, std::sin(b)},
                              {std::cos(b), 0, std::sin(b)},
                              {std::cos(a), 0, std::sin(a)}};
        for (unsigned k = 0; k < 4; ++k) {
            m.vb->SetPosition(7 + i * 4 + k, corners[k]);
            m.vb->SetNormal(7 + i * 4 + k, n);
        }
        unsigned q[6] = {0, 1, 2, 0, 2, 3};
        for (unsigned k = 0; k < 6; ++k) {
            m.ib->SetIndex(18 + i * 6 + k, 7 + i * 4 + q[k]);
        }
    }
    m.triangles = 18;
    return m;
}

// Quads in one buffer: butterflies' wings, particle sprites or glyphs.
Mesh MakeQuads(RenderSystem& rs, unsigned count, float spread, float size) {
    Mesh m;
    m.vb.reset(rs.CreateVertexBuffer(0, true, count * 4));
    m.ib.reset(rs.CreateIndexBuffer(0, count * 6));
    for (unsigned i = 0; i < count; ++i) {
        float x = std::fmod(i * 7.31f, spread) - spread / 2;
        float y = std::fmod(i * 3.17f, spread * 0.75f) - spread * 0.375f;
        Vector3 c[4] = {{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}};
        float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (unsigned k = 0; k < 4; ++k) {
            m.vb->SetPosition(i * 4 + k, c[k]);
            m.vb->SetNormal(i * 4 + k, {0, 0, 1});
            m.vb->SetTexCoord(i * 4 + k, uv[k][0], uv[k][1]);
            m.vb->SetColorArgb(i * 4 + k, 0x80FFD070u);
        }
        unsigned q[6] = {0, 1, 2, 0, 2, 3};
        for (unsigned k = 0; k < 6; ++k) {
            m.ib->SetIndex(i * 6 + k, i * 4 + q[k]);
        }
    }
    m.triangles = count * 2;
    return m;
}

void BM_LevelScene(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 0);
    MessageManager log("", "bench", "bench", false, false);
    Config config("1024x768x32", "bench", &log, nullptr, "", false, false, false);
    config.SetValue("v_vsync", "0");
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem_GL> rs;
    try {
        window = std::make_unique<Window>(&log, &config, "bench", nullptr, 0, false, 1024, 768,
                                          false, true, 0, 0);
        rs = std::make_unique<RenderSystem_GL>(window.get(), &log, &config, false);
    } catch (const FatalError& e) {
        state.SkipWithError(("no OpenGL context: " + e.text).c_str());
        return;
    }
    CameraManager cameras(&log, window.get(), rs.get());
    LightManager lights(rs.get(), &log);
    Light* sun = lights.Create();
    sun->type = 0;
    sun->direction = Vector3(0.3f, -1, -0.4f).Normalized();
    lights.ambient = {0.3f, 0.3f, 0.3f, 1};
    Camera* level = cameras.GetDefaultCamera();
    level->position = {0, 14, 10};
    level->orientation = Quaternion::FromAxisAngle({1, 0, 0}, -0.95f);
    Camera* gui = cameras.Create(true);
    gui->width = 800;
    gui->height = 600;
    gui->position = {0, 0, 500};

    // One 64 × 64 texture for everything; the texture classes would supply theirs.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<std::uint8_t> texels(64 * 64 * 4);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = static_cast<std::uint8_t>((i * 37) & 255);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    auto* tex = reinterpret_cast<Texture2D*>(&texture);
    rs->SetTextureResolver([&](Texture2D*, bool& mip) -> unsigned {
        mip = false;
        return texture;
    });

    Mesh cell = MakeCell(*rs);
    Mesh butterfly = MakeQuads(*rs, 6, 1.2f, 0.5f);  // wings and body
    Mesh particles = MakeQuads(*rs, 1000, 14, 0.15f);
    Mesh glyphs = MakeQuads(*rs, 400, 700, 14);

    long frames = 0;
    double cpu = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        double cpuStart = ThreadCpuSeconds();
        cameras.Update();
        lights.Update();
        rs->Refresh();
        rs->BeginScene();
        cameras.Apply(level, false);
        lights.Enable(true);
        rs->SetZ(true);
        rs->SetZWrite(true);
        rs->SetCullMode(kCullClockwise);
        rs->SetTexture(0, tex);
        for (int i = 0; i < 60; ++i) {
            float x = (i % 10 - 4.5f) * 1.8f, z = (i / 10 - 2.5f) * 1.6f;
            rs->SetWorldMatrix(Matrix4::Translation({x, 0, z}));
            rs->DrawIndexedPrimitive(false, *cell.ib, *cell.vb, cell.triangles);
        }
        rs->SetCullMode(kCullNone);
        rs->SetAlphaBlend(true);
        rs->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
        for (int i = 0; i < 60; ++i) {
            float x = (i % 10 - 4.5f) * 1.8f, z = (i / 10 - 2.5f) * 1.6f;
            rs->SetWorldMatrix(Matrix4::Translation({x, 0.5f, z}) *
                               Matrix4::RotationX(-kPi / 2 + 0.3f * std::sin(frames * 0.1f + i)));
            rs->DrawIndexedPrimitive(false, *butterfly.ib, *butterfly.vb, butterfly.triangles);
        }
        lights.Enable(false);
        rs->SetZWrite(false);
        rs->SetBlend(kBlendSrcAlpha, kBlendOne);
        rs->SetWorldMatrix(Matrix4::Translation({0, 1, 0}));
        rs->DrawIndexedPrimitive(false, *particles.ib, *particles.vb, particles.triangles);
        cameras.Apply(gui, false);
        rs->SetZ(false);
        rs->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
        rs->SetWorldMatrix(Matrix4::Translation({400, 300, 0}));
        rs->DrawIndexedPrimitive(false, *glyphs.ib, *glyphs.vb, glyphs.triangles);
        rs->SetAlphaBlend(false);
        rs->SetTexture(0, nullptr);
        rs->EndScene();
        rs->SwapBuffers();
        glFinish();  // count the frame's drawing, not only its submission
        cpu += ThreadCpuSeconds() - cpuStart;
        ++frames;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = frames / seconds;
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / std::max(1l, frames);
    glDeleteTextures(1, &texture);
}
BENCHMARK(BM_LevelScene)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
