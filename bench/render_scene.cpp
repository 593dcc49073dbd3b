// Draws what a level frame of the game draws, in the same amounts, through the GL render system
// at 1024 × 768: the scenery ground over the whole window, the board's cells, the butterflies,
// blended grass and particles, then the interface (the window frame, panels, bars, the guide
// and text). Amounts and texture sizes follow a recorded level frame (about 120 draws, 8 000
// triangles). Reports frames per second and the main thread's and the whole process's CPU
// milliseconds per frame.
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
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

// All threads: llvmpipe rasterises on its own threads.
double ProcessCpuSeconds() {
    // Adds up user and system time for every thread of the process, summing the microsecond parts
    // before scaling them.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Owns both buffers. triangles is the count handed to DrawIndexedPrimitive, which each Make
// function sets to match its indices.
struct Mesh {
    std::unique_ptr<VertexBuffer> vb;
    std::unique_ptr<IndexBuffer> ib;
    unsigned triangles = 0;
};

// A hexagonal plate: top fan and six side quads.
Mesh MakeCell(RenderSystem& rs) {
    Mesh m;
    // 7 top vertices plus 24 side vertices, and 18 top indices plus 36 side indices. Here the
    // plate's height runs along y.
    m.vb.reset(rs.CreateVertexBuffer(0, false, 7 + 24));
    m.ib.reset(rs.CreateIndexBuffer(0, 18 + 36));
    m.vb->SetPosition(0, {0, 0.2f, 0});
    m.vb->SetNormal(0, {0, 1, 0});
    for (unsigned i = 0; i < 6; ++i) {
        float a = i * kPi / 3;
        m.vb->SetPosition(1 + i, {std::cos(a), 0.2f, std::sin(a)});
        m.vb->SetNormal(1 + i, {0, 1, 0});
        m.vb->SetTexCoord(1 + i, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        // The top fan lists 0, 1+(i+1)%6, 1+i; for i = 5 that is 0, 1, 6.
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
    // 6 top triangles plus 12 side triangles, which covers all 54 indices.
    m.triangles = 18;
    return m;
}

// Quad i of a quad buffer: an axis-aligned rectangle with the whole texture.
void WriteQuad(Mesh& m, unsigned i, float x, float y, float w, float h, uint32_t argb) {
    // Quad i owns vertices 4i to 4i+3 and indices 6i to 6i+5, so both buffers must hold at least
    // i+1 quads.
    const Vector3 c[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (unsigned k = 0; k < 4; ++k) {
        m.vb->SetPosition(i * 4 + k, c[k]);
        m.vb->SetNormal(i * 4 + k, {0, 0, 1});
        m.vb->SetTexCoord(i * 4 + k, uv[k][0], uv[k][1]);
        m.vb->SetColorArgb(i * 4 + k, argb);
    }
    const unsigned q[6] = {0, 1, 2, 0, 2, 3};
    for (unsigned k = 0; k < 6; ++k) {
        m.ib->SetIndex(i * 6 + k, i * 4 + q[k]);
    }
}

// Quads in one buffer: butterflies' wings, particle sprites or glyphs.
Mesh MakeQuads(RenderSystem& rs, unsigned count, float spread, float size) {
    Mesh m;
    m.vb.reset(rs.CreateVertexBuffer(0, true, count * 4));
    m.ib.reset(rs.CreateIndexBuffer(0, count * 6));
    for (unsigned i = 0; i < count; ++i) {
        // x = (i·7.31 mod spread) − spread/2 lies in [−spread/2, spread/2), and y lies in
        // [−0.375·spread, 0.375·spread). For spread 30 and i = 5, 36.55 mod 30 = 6.55 gives x =
        // −8.45. Each quad is tinted with alpha byte 0x80.
        float x = std::fmod(i * 7.31f, spread) - spread / 2;
        float y = std::fmod(i * 3.17f, spread * 0.75f) - spread * 0.375f;
        WriteQuad(m, i, x, y, size, size, 0x80FFD070u);
    }
    m.triangles = count * 2;
    return m;
}

// A flat grid on the ground: the scenery under the board.
Mesh MakeGrid(RenderSystem& rs, unsigned columns, unsigned rows, float width, float depth) {
    Mesh m;
    // Builds (columns+1)·(rows+1) vertices. x spans −width/2 to width/2, z spans −0.7·depth to
    // 0.3·depth, and y = −0.05 sits just below the cells' base at 0. The texture repeats four
    // times across and twice down. The 24 × 20 ground has 525 vertices and 960 triangles.
    unsigned across = columns + 1;
    m.vb.reset(rs.CreateVertexBuffer(0, false, across * (rows + 1)));
    m.ib.reset(rs.CreateIndexBuffer(0, columns * rows * 6));
    for (unsigned r = 0; r <= rows; ++r) {
        for (unsigned c = 0; c <= columns; ++c) {
            unsigned v = r * across + c;
            m.vb->SetPosition(
                v, {(c / float(columns) - 0.5f) * width, -0.05f, (r / float(rows) - 0.7f) * depth});
            m.vb->SetNormal(v, {0, 1, 0});
            m.vb->SetTexCoord(v, c * 4.0f / columns, r * 2.0f / rows);
        }
    }
    unsigned i = 0;
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned c = 0; c < columns; ++c) {
            unsigned v = r * across + c;
            // Each grid square becomes the triangles v, v+across, v+1 and v+1, v+across,
            // v+across+1.
            unsigned q[6] = {v, v + across, v + 1, v + 1, v + across, v + across + 1};
            for (unsigned k = 0; k < 6; ++k) {
                m.ib->SetIndex(i++, q[k]);
            }
        }
    }
    m.triangles = columns * rows * 2;
    return m;
}

struct Rect {
    float x, y, w, h;
};

// Interface quads in 800 × 600 units: a nine-slice picture or a run of glyphs.
Mesh MakeRects(RenderSystem& rs, const std::vector<Rect>& rects) {
    Mesh m;
    auto count = static_cast<unsigned>(rects.size());
    m.vb.reset(rs.CreateVertexBuffer(0, true, count * 4));
    m.ib.reset(rs.CreateIndexBuffer(0, count * 6));
    for (unsigned i = 0; i < count; ++i) {
        const Rect& r = rects[i];
        WriteQuad(m, i, r.x, r.y, r.w, r.h, 0xFFFFFFFFu);
    }
    m.triangles = count * 2;
    return m;
}

// The nine slices of a picture stretched over a rectangle, corners `edge` units wide; the
// window frame leaves its clear middle out.
std::vector<Rect> NineSlice(Rect r, float edge, bool middle) {
    // The cut lines need edge at most half of each side, or the middle slices get negative sizes.
    // For the 800 × 600 frame with edge 24, xs is 0, 24, 776, 800.
    float xs[4] = {r.x, r.x + edge, r.x + r.w - edge, r.x + r.w};
    float ys[4] = {r.y, r.y + edge, r.y + r.h - edge, r.y + r.h};
    std::vector<Rect> out;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !middle) {
                continue;
            }
            // Slices are added row by row. Without the middle there are 8 of them, or 16
            // triangles.
            out.push_back({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]});
        }
    }
    return out;
}

// A line of glyphs.
std::vector<Rect> Text(float x, float y, unsigned glyphs, float size) {
    std::vector<Rect> out;
    for (unsigned i = 0; i < glyphs; ++i) {
        // Each glyph is 0.6·size wide and follows the last with no gap. Text(60, 564, 9, 20) puts
        // glyphs at x = 60, 72, …, 156, each 12 wide.
        out.push_back({x + i * size * 0.6f, y, size * 0.6f, size});
    }
    return out;
}

// Drives the GL render system directly, with no model manager, so the draws and state changes
// below are exactly what gets measured.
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
        // No null render system is used as a fallback here; without a GL context the benchmark is
        // skipped.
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
    gui->nearPlane = 500;  // as the interface's camera: everything at z 0 is inside
    gui->farPlane = -500;

    // Textures of the sizes a level uses, with their mipmaps where the game has them.
    enum { kGround, kBase, kCell, kButterfly, kGrass, kFrame, kPanel, kFont, kGuide, kTextures };
    // Rows follow the enum's order.
    const int sizes[kTextures][2] = {{1024, 512}, {512, 512}, {128, 128}, {256, 256}, {256, 256},
                                     {256, 256},  {128, 128}, {512, 512}, {256, 256}};
    const bool mipmapped[kTextures] = {true, true, true, true, true, false, false, false, false};
    GLuint textures[kTextures] = {};
    glGenTextures(kTextures, textures);
    // One texel buffer, sized for the largest texture at 1024 × 512 RGBA, feeds every texture and
    // mip level; smaller ones read only its start.
    std::vector<std::uint8_t> texels(1024 * 512 * 4);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = static_cast<std::uint8_t>((i * 37) & 255);
    }
    for (int t = 0; t < kTextures; ++t) {
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        int w = sizes[t][0], h = sizes[t][1];
        // Halves each side, with a floor of 1, until 1 × 1. 1024 × 512 goes 512 × 256, …, 2 × 1, 1
        // × 1, which is 11 levels. Unmipmapped textures stop after level 0.
        for (int level = 0;; ++level) {
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         texels.data());
            if (!mipmapped[t] || (w == 1 && h == 1)) {
                break;
            }
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
    }
    // The render system asks the texture classes for a GL name; here a texture is its name.
    auto tex = [&](int t) { return reinterpret_cast<Texture2D*>(&textures[t]); };
    rs->SetTextureResolver([&](Texture2D* t, bool& mip) -> unsigned {
        auto* name = reinterpret_cast<GLuint*>(t);
        mip = mipmapped[name - textures];
        return *name;
    });

    // The ground spans 90 × 50 and the base under the board 20 × 16.
    Mesh ground = MakeGrid(*rs, 24, 20, 90, 50);
    Mesh base = MakeGrid(*rs, 24, 16, 20, 16);
    Mesh cell = MakeCell(*rs);
    // Per frame, the butterfly mesh is drawn 37 times, the grass 4 times and the sparks once.
    Mesh butterfly = MakeQuads(*rs, 34, 1.2f, 0.5f);  // wings, body and shadow
    Mesh grass = MakeQuads(*rs, 218, 30, 0.6f);
    Mesh sparks = MakeQuads(*rs, 252, 14, 0.15f);
    Mesh frame = MakeRects(*rs, NineSlice({0, 0, 800, 600}, 24, false));
    std::vector<Mesh> panels;
    for (Rect r : {Rect{16, 556, 250, 36}, Rect{280, 556, 230, 36}, Rect{470, 70, 314, 34},
                   Rect{470, 22, 314, 34}}) {
        // Each panel is a full nine-slice: 9 quads, 18 triangles.
        panels.push_back(MakeRects(*rs, NineSlice(r, 10, true)));
    }
    Mesh buttons = MakeRects(*rs, {{520, 556, 180, 36},
                                   {600, 556, 70, 36},
                                   {690, 560, 28, 28},
                                   {725, 560, 28, 28},
                                   {760, 560, 28, 28}});
    Mesh bar = MakeRects(*rs, {{476, 76, 280, 22}});
    Mesh guide = MakeRects(*rs, {{20, 20, 110, 150}});
    std::vector<Mesh> texts;
    texts.push_back(MakeRects(*rs, Text(60, 564, 9, 20)));
    texts.push_back(MakeRects(*rs, Text(300, 564, 7, 20)));
    texts.push_back(MakeRects(*rs, Text(580, 564, 6, 20)));
    texts.push_back(MakeRects(*rs, Text(590, 80, 10, 16)));

    long frames = 0;
    double cpu = 0, processCpu = 0;
    auto start = std::chrono::steady_clock::now();
    // Each frame draws the opaque pass with depth writes and clockwise culling (ground, base, 60
    // cells), then blended butterflies and grass without culling. Sparks come next, added with
    // (SrcAlpha, One) and no depth writes. Last is the interface, through the GUI camera with
    // depth testing off, drawn back to front. That is 116 draws and about 7 700 triangles.
    for (auto _ : state) {
        double cpuStart = ThreadCpuSeconds(), processStart = ProcessCpuSeconds();
        cameras.Update();
        lights.Update();
        rs->Refresh();
        rs->BeginScene();
        cameras.Apply(level, false);
        lights.Enable(true);
        rs->SetZ(true);
        rs->SetZWrite(true);
        rs->SetCullMode(kCullClockwise);
        rs->SetWorldMatrix(Matrix4::Identity());
        rs->SetTexture(0, tex(kGround));
        rs->DrawIndexedPrimitive(false, *ground.ib, *ground.vb, ground.triangles);
        rs->SetTexture(0, tex(kBase));
        rs->DrawIndexedPrimitive(false, *base.ib, *base.vb, base.triangles);
        rs->SetTexture(0, tex(kCell));
        for (int i = 0; i < 60; ++i) {
            float x = (i % 10 - 4.5f) * 1.8f, z = (i / 10 - 2.5f) * 1.6f;
            rs->SetWorldMatrix(Matrix4::Translation({x, 0, z}));
            rs->DrawIndexedPrimitive(false, *cell.ib, *cell.vb, cell.triangles);
        }
        rs->SetCullMode(kCullNone);
        rs->SetAlphaBlend(true);
        rs->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
        rs->SetTexture(0, tex(kButterfly));
        for (int i = 0; i < 37; ++i) {
            // Places the 37 butterflies in rows of 7: x runs from −5.4 to 5.4, and row i/7 gives z
            // = (row − 2.5)·1.6.
            float x = (i % 7 - 3) * 1.8f, z = (i / 7 - 2.5f) * 1.6f;
            rs->SetWorldMatrix(Matrix4::Translation({x, 0.5f, z}) *
                               Matrix4::RotationX(-kPi / 2 + 0.3f * std::sin(frames * 0.1f + i)));
            rs->DrawIndexedPrimitive(false, *butterfly.ib, *butterfly.vb, butterfly.triangles);
        }
        rs->SetTexture(0, tex(kGrass));
        for (int i = 0; i < 4; ++i) {
            // Puts the grass patches at x = −9, −3, 3, 9 and z = −12, −6, 0, 6.
            rs->SetWorldMatrix(Matrix4::Translation({(i - 1.5f) * 6, 0, -12.0f + i * 6}));
            rs->DrawIndexedPrimitive(false, *grass.ib, *grass.vb, grass.triangles);
        }
        lights.Enable(false);
        rs->SetZWrite(false);
        rs->SetBlend(kBlendSrcAlpha, kBlendOne);
        rs->SetWorldMatrix(Matrix4::Translation({0, 1, 0}));
        rs->DrawIndexedPrimitive(false, *sparks.ib, *sparks.vb, sparks.triangles);
        cameras.Apply(gui, false);
        rs->SetZ(false);
        rs->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
        rs->SetWorldMatrix(Matrix4::Identity());
        rs->SetTexture(0, tex(kFrame));
        rs->DrawIndexedPrimitive(false, *frame.ib, *frame.vb, frame.triangles);
        rs->SetTexture(0, tex(kPanel));
        for (Mesh& m : panels) {
            rs->DrawIndexedPrimitive(false, *m.ib, *m.vb, m.triangles);
        }
        // The buttons and the bar are drawn with the panel texture still bound.
        rs->DrawIndexedPrimitive(false, *buttons.ib, *buttons.vb, buttons.triangles);
        rs->DrawIndexedPrimitive(false, *bar.ib, *bar.vb, bar.triangles);
        rs->SetTexture(0, tex(kGuide));
        rs->DrawIndexedPrimitive(false, *guide.ib, *guide.vb, guide.triangles);
        rs->SetTexture(0, tex(kFont));
        for (Mesh& m : texts) {
            rs->DrawIndexedPrimitive(false, *m.ib, *m.vb, m.triangles);
        }
        // The opaque pass at the top of the loop never switches blending off itself, so it is
        // switched off here, before the next frame.
        rs->SetAlphaBlend(false);
        rs->SetTexture(0, nullptr);
        rs->EndScene();
        rs->SwapBuffers();
        // Like the frame's own counters, CPU time stops only after the GPU has finished.
        glFinish();  // count the frame's drawing, not only its submission
        cpu += ThreadCpuSeconds() - cpuStart;
        processCpu += ProcessCpuSeconds() - processStart;
        ++frames;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = frames / seconds;
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / std::max(1l, frames);
    // Counts the driver's rasteriser threads too, so it can exceed the thread figure.
    state.counters["process_cpu_ms_per_frame"] = processCpu * 1000.0 / std::max(1l, frames);
    // The textures are deleted while the render system and its context are still alive.
    glDeleteTextures(kTextures, textures);
}
BENCHMARK(BM_LevelScene)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
