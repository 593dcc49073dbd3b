// Frames per second of the model manager's scene pass at 1024 × 768: a level-sized scene of
// models loaded from model files (static cells, frame-animated butterflies), a particle system
// and a GUI layer, prepared, culled, sorted, animated and drawn. Uses OpenGL when a context can be
// made (an X display, e.g. xvfb-run, or SDL's offscreen driver), else the null render system.
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/config/Config.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/RenderSystem_Null.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteGroupManager.h"
#include "engine/render/gl/RenderSystem_GL.h"

using namespace VarnelEngine;

namespace {

// Builds a file in memory in host byte order. Every file begins with a four-byte zero written by
// Put<std::uint32_t>(0), and Save later overwrites it with the file's total length.
class Writer {
public:
    template <typename T>
    void Put(T v) {
        // Copies the object representation of v, so the type chosen at the call fixes the field's
        // width: Put<float>(16) writes four bytes, and a std::uint16_t index writes two.
        const auto* p = reinterpret_cast<const char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void Vec(float x, float y, float z) {
        Put(x);
        Put(y);
        Put(z);
    }
    void Save(const std::filesystem::path& path) {
        const auto size = static_cast<std::uint32_t>(bytes.size());
        // The length counts its own four bytes as well. bytes must already hold at least four,
        // which the leading Put<std::uint32_t>(0) of each writer ensures.
        std::copy_n(reinterpret_cast<const char*>(&size), 4, bytes.begin());
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::vector<char> bytes;
};

// Writes the length placeholder, the five tag bytes, the number 201 and the caller's flags word,
// in that order.
void Header(Writer& w, std::uint32_t flags) {
    w.Put<std::uint32_t>(0);
    w.bytes.insert(w.bytes.end(), {'V', 'E', 'M', 'L', 'F'});
    w.Put<std::uint32_t>(201);
    w.Put(flags);
}

// A hexagonal plate: top fan and six side quads, a triangle list.
void WriteCell(const std::filesystem::path& path) {
    Writer w;
    Header(w, 0x1 | 0x8 | 0x40 | 0x80 | 0x200 | 0x2000);
    std::vector<std::uint16_t> indices;
    struct V {
        Vector3 p, n;
        float u, v;
    };
    std::vector<V> vertices;
    // Vertex 0 is the centre of the top at height 0.2, and vertices 1 to 6 lie on the unit circle.
    // Triangle i fans 0, 1+i, 1+(i+1)%6, which wraps for i = 5 to 0, 6, 1.
    vertices.push_back({{0, 0, 0.2f}, {0, 0, 1}, 0.5f, 0.5f});
    for (unsigned i = 0; i < 6; ++i) {
        const float a = i * kPi / 3;
        vertices.push_back({{std::cos(a), std::sin(a), 0.2f},
                            {0, 0, 1},
                            0.5f + 0.5f * std::cos(a),
                            0.5f + 0.5f * std::sin(a)});
        indices.insert(indices.end(), {0, std::uint16_t(1 + i), std::uint16_t(1 + (i + 1) % 6)});
    }
    // Each side gets four vertices of its own so it can carry its own normal, which points at
    // angle a + π/6, midway between the corners at a and b. Side i uses vertices 7+4i to 10+4i,
    // for 31 vertices and 54 indices in all.
    for (unsigned i = 0; i < 6; ++i) {
        const float a = i * kPi / 3, b = (i + 1) * kPi / 3;
        const Vector3 n(std::cos(a + kPi / 6), std::sin(a + kPi / 6), 0);
        const auto base = std::uint16_t(vertices.size());
        for (const Vector3& c :
             {Vector3(std::cos(a), std::sin(a), 0), Vector3(std::cos(b), std::sin(b), 0),
              Vector3(std::cos(b), std::sin(b), 0.2f), Vector3(std::cos(a), std::sin(a), 0.2f)}) {
            vertices.push_back({c, n, 0, 0});
        }
        indices.insert(indices.end(), {base, std::uint16_t(base + 1), std::uint16_t(base + 2), base,
                                       std::uint16_t(base + 2), std::uint16_t(base + 3)});
    }
    // The index count and vertex count come before the data. Each vertex is then written as
    // texture coordinates, normal and position, and the file ends with the box's minimum and
    // maximum corners.
    w.Put<std::uint32_t>(static_cast<std::uint32_t>(indices.size()));
    w.Put<std::uint32_t>(static_cast<std::uint32_t>(vertices.size()));
    for (auto i : indices) {
        w.Put(i);
    }
    for (const V& v : vertices) {
        w.Put(v.u);
        w.Put(v.v);
        w.Vec(v.n.x, v.n.y, v.n.z);
        w.Vec(v.p.x, v.p.y, v.p.z);
    }
    w.Vec(-1, -1, 0);
    w.Vec(1, 1, 0.2f);
    w.Save(path);
}

// Two wings and a body as quads; eight frames flap the wings.
void WriteButterfly(const std::filesystem::path& path) {
    Writer w;
    const unsigned frames = 8;
    Header(w, 0x2 | 0x8 | 0x80 | 0x400 | 0x80000);
    w.Put<std::uint32_t>(frames);
    w.Put<float>(16);
    std::vector<std::uint16_t> indices;
    // All frames share one index list: quad q uses vertices 4q to 4q+3 as two triangles. That
    // makes 36 indices over the 24 vertices declared next.
    for (std::uint16_t q = 0; q < 6; ++q) {
        const auto b = std::uint16_t(q * 4);
        indices.insert(indices.end(), {b, std::uint16_t(b + 1), std::uint16_t(b + 2), b,
                                       std::uint16_t(b + 2), std::uint16_t(b + 3)});
    }
    w.Put<std::uint32_t>(static_cast<std::uint32_t>(indices.size()));
    w.Put<std::uint32_t>(24);
    for (auto i : indices) {
        w.Put(i);
    }
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Each frame writes all 24 vertices again. lift = 0.4·sin(2πf/8) gives 0 at f = 0, 0.4 at f =
    // 2 and −0.4 at f = 6. Quads 0–2 lie on the −x side and 3–5 on the +x side, and y0 takes the
    // values −0.45, −0.15 and 0.15, so the three strips cover y from −0.45 to 0.45. Only the outer
    // corners rise.
    for (unsigned f = 0; f < frames; ++f) {
        const float lift = 0.4f * std::sin(2 * kPi * f / frames);
        for (unsigned q = 0; q < 6; ++q) {
            const float side = q < 3 ? -1.0f : 1.0f;
            const float y0 = (q % 3) * 0.3f - 0.45f;
            const Vector3 corners[4] = {{0, y0, 0},
                                        {side * 0.6f, y0, lift},
                                        {side * 0.6f, y0 + 0.3f, lift},
                                        {0, y0 + 0.3f, 0}};
            for (unsigned k = 0; k < 4; ++k) {
                w.Put(uv[k][0]);
                w.Put(uv[k][1]);
                w.Vec(0, 0, 1);
                w.Vec(corners[k].x, corners[k].y, corners[k].z);
            }
        }
    }
    // One box per frame, the same for each, covering the wing tips' reach of ±0.6 across and ±0.4
    // of lift.
    for (unsigned f = 0; f < frames; ++f) {
        w.Vec(-0.6f, -0.5f, -0.4f);
        w.Vec(0.6f, 0.5f, 0.4f);
    }
    w.Save(path);
}

// A looping fountain of up to 1000 small, slow sparkles from a box.
void WriteSparkles(const std::filesystem::path& path) {
    // The header is written by hand here because it carries another tag and the number 204 rather
    // than Header's fields.
    Writer w;
    w.Put<std::uint32_t>(0);
    w.bytes.insert(w.bytes.end(), {'V', 'E', 'P', 'S', 'F'});
    w.Put<std::uint32_t>(204);
    w.Put<std::uint32_t>(1000);
    w.Put<float>(1);         // period
    w.Put<std::uint8_t>(0);  // no gravity
    w.Put<float>(1);
    w.Put<std::uint8_t>(0);  // no floor
    w.Put<float>(-1);
    w.Put<float>(0.9f);
    w.Put<std::uint8_t>(1);
    w.Put<float>(0.4f);
    w.Put<std::uint8_t>(1);  // continuous
    // Each curve is written as six equal keys, so the values stay constant over a particle's life.
    auto keys = [&w](float v) {
        for (int k = 0; k < 6; ++k) {
            w.Put(v);
        }
    };
    keys(900);  // rate
    keys(1);    // lifetime
    keys(0);    // lifetime spread
    // Three six-key vector tracks follow, then a colour track whose fourth value falls by 0.2 per
    // key from 1 to about 0.
    for (int k = 0; k < 6; ++k) {
        w.Vec(0, 0, 1);
    }
    for (int k = 0; k < 6; ++k) {
        w.Vec(1, 1, 1);
    }
    for (int k = 0; k < 6; ++k) {
        w.Vec(1, 0.85f, 0.5f);
        w.Put<float>(1 - k * 0.2f);
    }
    keys(0.08f);  // size
    keys(0.01f);  // speed
    keys(0);      // speed spread
    // Ends with the number 1 and the box from (−8, −5, 0) to (8, 5, 2); the same box is set again
    // on the running copy below.
    w.Put<std::uint32_t>(1);
    w.Vec(-8, -5, 0);
    w.Vec(8, 5, 2);
    w.Save(path);
}

// Counts only the CPU time of the calling thread, so time it spends blocked or asleep does not
// count.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Holds the managers with their dependencies built first. log is created by its member initialiser
// before the constructor body runs. The destructor releases managers in reverse order of creation,
// so each goes before anything it was given; timers, files, config and log then go in reverse
// declaration order.
struct Scene {
    std::unique_ptr<MessageManager> log =
        std::make_unique<MessageManager>("", "bench", "bench", false, false);
    std::unique_ptr<Config> config;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> renderSystem;
    std::unique_ptr<FileManager> files;
    std::unique_ptr<TimerManager> timers;
    std::unique_ptr<CameraManager> cameras;
    std::unique_ptr<LightManager> lights;
    std::unique_ptr<ShaderManager> shaders;
    std::unique_ptr<ModelManager> models;
    std::unique_ptr<SpriteGroupManager> groups;
    std::unique_ptr<ParticleSystemManager> particles;
    bool gl = false;

    explicit Scene(const std::filesystem::path& root) {
        config = std::make_unique<Config>("1024x768x32", "bench", log.get(), nullptr, "", false,
                                          false, false);
        // With vsync off, swapping buffers does not wait for the display, so the frame rate is not
        // capped by it.
        config->SetValue("v_vsync", "0");
        const char* display = std::getenv("DISPLAY");
        // The last argument 0 keeps any SDL_VIDEODRIVER already set in the environment.
        setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 0);
        // If the window throws FatalError or is not OpenGL, the window is dropped and the null
        // render system is used instead. gl then stays false, and the cameras receive a null
        // window.
        try {
            window = std::make_unique<Window>(log.get(), config.get(), "bench", nullptr, 0, false,
                                              1024, 768, false, true, 0, 0);
            if (window->IsOpenGL()) {
                renderSystem =
                    std::make_unique<RenderSystem_GL>(window.get(), log.get(), config.get(), false);
                gl = true;
            }
        } catch (const FatalError&) {
        }
        if (!renderSystem) {
            window.reset();
            renderSystem =
                std::make_unique<RenderSystem_Null>(nullptr, log.get(), config.get(), false);
        }
        // The file manager is rooted at the temporary folder, where the three files were just
        // written.
        files = std::make_unique<FileManager>("Data", log.get(), root.string());
        timers = std::make_unique<TimerManager>(1.0f / 60);
        cameras = std::make_unique<CameraManager>(log.get(), window.get(), renderSystem.get());
        lights = std::make_unique<LightManager>(renderSystem.get(), log.get());
        Light* sun = lights->Create();
        sun->type = 0;
        sun->direction = Vector3(0.3f, -0.4f, -1).Normalized();
        lights->ambient = {0.3f, 0.3f, 0.3f, 1};
        shaders = std::make_unique<ShaderManager>(log.get(), files.get(), timers.get(),
                                                  renderSystem.get());
        models =
            std::make_unique<ModelManager>(log.get(), files.get(), timers.get(), renderSystem.get(),
                                           cameras.get(), lights.get(), shaders.get());
        groups = std::make_unique<SpriteGroupManager>(log.get(), cameras.get(), models.get());
        particles = std::make_unique<ParticleSystemManager>(log.get(), files.get(), timers.get(),
                                                            groups.get());
    }
    ~Scene() {
        particles.reset();
        groups.reset();
        models.reset();
        shaders.reset();
        lights.reset();
        cameras.reset();
        renderSystem.reset();
        window.reset();
    }
};

// The level-sized scene: 60 cells, 60 flapping butterflies, a particle system of up to 1000
// sparkles and 400 glyph quads on the GUI camera, all models of the model manager.
void BM_ModelScene(benchmark::State& state) {
    // The content files are written again before each run and, at the end, removed with any error
    // ignored.
    const auto root = std::filesystem::temp_directory_path() / "dewdrop_model_bench";
    WriteCell(root / "data" / "models" / "cell.mdl");
    WriteButterfly(root / "data" / "models" / "butterfly.mdl");
    WriteSparkles(root / "data" / "particles" / "sparkle.psf");
    Scene scene(root);
    Camera* level = scene.cameras->GetDefaultCamera();
    level->position = {0, -10, 14};
    level->orientation = Quaternion::FromAxisAngle({1, 0, 0}, 0.62f);

    Model* cell = scene.models->Load("models\\cell.mdl", nullptr, ModelFlags::kActive);
    Model* butterfly = scene.models->Load("models\\butterfly.mdl", nullptr, ModelFlags::kActive);
    for (int i = 0; i < 60; ++i) {
        // Lays out 60 places in a 10 × 6 grid: x runs from −8.1 to 8.1 and y from −4 to 4, so i =
        // 0 sits at (−8.1, −4). The first pass uses the loaded models and later passes copy them,
        // giving 60 cells and 60 butterflies, each butterfly 0.6 above its cell.
        const float x = (i % 10 - 4.5f) * 1.8f, y = (i / 10 - 2.5f) * 1.6f;
        Model* c = i == 0 ? cell : scene.models->Copy(*cell, nullptr, 0);
        c->world = Matrix4::Translation({x, y, 0});
        Model* b = i == 0 ? butterfly : scene.models->Copy(*butterfly, nullptr, 0);
        b->world = Matrix4::Translation({x, y, 0.6f});
        b->animation->playing = true;
        b->animation->looping = true;
        // Staggers the clocks by i % 8, so neighbouring butterflies are not in step.
        b->animation->clock = float(i % 8);
    }

    // The loaded system serves only as the template, and the copy is what runs. The template is
    // released before the scene is.
    std::unique_ptr<ParticleSystem> sparkles(
        scene.particles->Load("particles\\sparkle.psf", nullptr));
    ParticleSystem* running = scene.particles->Copy(*sparkles);
    // Sets the copy's parameters to the same values written into the file, then loops it and makes
    // its model active before starting it.
    ParticleSystemFile& q = running->GetParameters();
    for (float& r : q.rate)
        r = 900;
    q.gravityOn = false;
    q.emitterShape = 1;
    q.emitterBox = BoundingBox({-8, -5, 0}, {8, 5, 2});
    for (float& s : q.size)
        s = 0.08f;
    for (float& s : q.speed)
        s = 0.01f;
    running->looping = true;
    running->GetModel()->SetActive(true);
    running->Start();

    Camera* gui = scene.cameras->Create(true);
    gui->width = 800;
    gui->height = 600;
    gui->position = {0, 0, 500};
    // 1600 vertices and 2400 indices are exactly 400 quads of 4 and 6.
    Model* glyphs = scene.models->CreateEmpty(ModelFlags::kStatic | ModelFlags::kTriangleList |
                                                  ModelFlags::kVertexColors | ModelFlags::kActive |
                                                  ModelFlags::kNoViewDepth,
                                              1600, 2400, nullptr, gui);
    for (unsigned i = 0; i < 400; ++i) {
        // Scatters the glyph quads: x = (i·365.5 mod 700) + 50 lies in [50, 750) and y = (i·158.5
        // mod 500) + 50 lies in [50, 550). For i = 1 that gives (415.5, 208.5).
        const float x = std::fmod(i * 7.31f * 50, 700.0f) + 50;
        const float y = std::fmod(i * 3.17f * 50, 500.0f) + 50;
        const Vector3 c[4] = {{x, y, 0}, {x + 14, y, 0}, {x + 14, y + 14, 0}, {x, y + 14, 0}};
        for (unsigned k = 0; k < 4; ++k) {
            glyphs->vertexBuffer->SetPosition(i * 4 + k, c[k]);
            glyphs->vertexBuffer->SetNormal(i * 4 + k, {0, 0, 1});
        }
        const unsigned quad[6] = {0, 1, 2, 0, 2, 3};
        for (unsigned k = 0; k < 6; ++k) {
            glyphs->indexBuffer->SetIndex(i * 6 + k, i * 4 + quad[k]);
        }
    }
    // The vertices were written directly, so the box is set by hand to the GUI camera's 800 × 600
    // area.
    glyphs->box = BoundingBox({0, 0, -1}, {800, 600, 1});

    long frames = 0;
    double cpu = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // One frame runs in the game's order: timers, cameras, particles, sprite groups, lights
        // and shaders update, then the frame is cleared, the models are drawn and the buffers
        // swap.
        const double cpuStart = ThreadCpuSeconds();
        scene.timers->Update();
        scene.cameras->Update();
        scene.particles->Update();
        scene.groups->Update();
        scene.lights->Update();
        scene.shaders->Update();
        scene.renderSystem->Refresh();
        scene.models->Render();
        scene.renderSystem->SwapBuffers();
        if (scene.gl) {
            glFinish();  // count the frame's drawing, not only its submission
        }
        cpu += ThreadCpuSeconds() - cpuStart;
        ++frames;
    }
    // Wall-clock seconds over the whole loop, so fps includes any time the thread spent waiting.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& stats = scene.models->GetStatistics();
    state.counters["fps"] = frames / seconds;
    // std::max(1l, frames) keeps an empty run from dividing by zero.
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / std::max(1l, frames);
    state.counters["models_drawn"] = stats.drawnModels;
    state.counters["triangles"] = stats.drawnPrimitives;
    // The live particle count is read once, after the last frame.
    state.counters["particles"] = running->GetLiveCount();
    state.SetLabel(scene.gl ? "OpenGL 1024x768" : "null render system");
    sparkles.reset();
    std::error_code error;
    std::filesystem::remove_all(root, error);
}

}  // namespace

// Runs for at least three seconds, so the particle system has had time to fill up.
BENCHMARK(BM_ModelScene)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
