// Frames per second of the model manager's scene pass at 1024 × 768: a few hundred models
// loaded from model files (static cells, frame-animated butterflies, skinned figures), culled,
// sorted, animated and drawn. Uses OpenGL when a context can be made (an X display, e.g.
// xvfb-run, or SDL's offscreen driver), else the null render system.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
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
#include "engine/render/RenderSystem_Null.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/gl/RenderSystem_GL.h"

using namespace VarnelEngine;

namespace {

class Writer {
public:
    template <typename T>
    void Put(T v) {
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
        std::copy_n(reinterpret_cast<const char*>(&size), 4, bytes.begin());
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::vector<char> bytes;
};

void Header(Writer& w, std::uint32_t flags) {
    w.Put<std::uint32_t>(0);
    w.bytes.insert(w.bytes.end(), {'V', 'E', 'M', 'L', 'F'});
    w.Put<std::uint32_t>(201);
    w.Put(flags);
}

// A latitude-longitude sphere as a triangle list; frames wobble its radius.
void WriteSphere(const std::filesystem::path& path, unsigned rings, unsigned segments,
                 unsigned frames) {
    Writer w;
    const std::uint32_t flags = (frames > 1 ? 0x2u : 0x1u) | 0x8 | 0x40 | 0x80 | 0x200 | 0x2000;
    Header(w, flags);
    if (frames > 1) {
        w.Put<std::uint32_t>(frames);
        w.Put<float>(12);
    }
    const unsigned vertexCount = (rings + 1) * (segments + 1);
    std::vector<std::uint16_t> indices;
    for (unsigned r = 0; r < rings; ++r) {
        for (unsigned s = 0; s < segments; ++s) {
            const auto a = std::uint16_t(r * (segments + 1) + s),
                       b = std::uint16_t(a + segments + 1);
            indices.insert(indices.end(), {a, b, std::uint16_t(a + 1), std::uint16_t(a + 1), b,
                                           std::uint16_t(b + 1)});
        }
    }
    w.Put<std::uint32_t>(static_cast<std::uint32_t>(indices.size()));
    w.Put<std::uint32_t>(vertexCount);
    for (auto i : indices) {
        w.Put(i);
    }
    for (unsigned f = 0; f < frames; ++f) {
        const float radius = 1.0f + 0.2f * std::sin(f * 0.7f);
        for (unsigned r = 0; r <= rings; ++r) {
            for (unsigned s = 0; s <= segments; ++s) {
                const float theta = kPi * r / rings, phi = 2 * kPi * s / segments;
                const Vector3 n(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                std::cos(theta));
                w.Put(float(s) / segments);
                w.Put(float(r) / rings);
                w.Vec(n.x, n.y, n.z);
                w.Vec(n.x * radius, n.y * radius, n.z * radius);
            }
        }
    }
    for (unsigned f = 0; f < frames; ++f) {
        w.Vec(-1.2f, -1.2f, -1.2f);
        w.Vec(1.2f, 1.2f, 1.2f);
    }
    w.Save(path);
}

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
    bool gl = false;

    explicit Scene(const std::filesystem::path& root) {
        config = std::make_unique<Config>("1024x768x32", "bench", log.get(), nullptr, "", false,
                                          false, false);
        const char* display = std::getenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 0);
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
        files = std::make_unique<FileManager>("Data", log.get(), root.string());
        timers = std::make_unique<TimerManager>(1.0f / 60);
        cameras = std::make_unique<CameraManager>(log.get(), window.get(), renderSystem.get());
        lights = std::make_unique<LightManager>(renderSystem.get(), log.get());
        Light* sun = lights->Create();
        sun->type = 0;
        sun->direction = {0.3f, -0.5f, -1};
        shaders = std::make_unique<ShaderManager>(log.get(), files.get(), timers.get(),
                                                  config.get(), renderSystem.get());
        models =
            std::make_unique<ModelManager>(log.get(), files.get(), timers.get(), renderSystem.get(),
                                           cameras.get(), lights.get(), shaders.get());
    }
    ~Scene() {
        models.reset();
        shaders.reset();
        lights.reset();
        cameras.reset();
        renderSystem.reset();
        window.reset();
    }
};

void BM_ModelScene(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / "dewdrop_model_bench";
    WriteSphere(root / "data" / "models" / "cell.mdl", 8, 12, 1);
    WriteSphere(root / "data" / "models" / "butterfly.mdl", 10, 16, 8);
    Scene scene(root);
    Model* cell = scene.models->Load("models\\cell.mdl", nullptr, 0);
    Model* butterfly = scene.models->Load("models\\butterfly.mdl", nullptr, 0);
    const int count = static_cast<int>(state.range(0));
    std::vector<Model*> all{cell, butterfly};
    for (int i = 2; i < count; ++i) {
        all.push_back(scene.models->Copy(i % 3 == 0 ? *butterfly : *cell, nullptr, 0));
    }
    for (int i = 0; i < count; ++i) {
        Model* m = all[i];
        m->SetFlags(ModelFlags::kActive);
        m->world = Matrix4::Translation(
            {float(i % 20) * 3 - 30, float(i / 20 % 15) * 3 - 22, -40.0f - float(i / 300) * 10});
        if (m->animation->GetFrameCount() > 1) {
            m->animation->playing = true;
            m->animation->looping = true;
            m->animation->clock = float(i % 7);
        }
    }
    for (auto _ : state) {
        scene.timers->Update();
        scene.cameras->Update();
        scene.lights->Update();
        scene.shaders->Update();
        scene.models->Render();
        scene.renderSystem->SwapBuffers();
    }
    const auto& stats = scene.models->GetStatistics();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["models_drawn"] = stats.drawnModels;
    state.counters["triangles"] = stats.drawnPrimitives;
    state.counters["opengl"] = scene.gl ? 1 : 0;
    state.SetLabel(scene.gl ? "OpenGL 1024x768" : "null render system");
    std::error_code error;
    std::filesystem::remove_all(root, error);
}

}  // namespace

BENCHMARK(BM_ModelScene)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
