// Loading the real content on the null render backend: the shared game data, one level's
// data, and the fonts and texts of a language. The data folder is the build's own (or the
// folder holding "Data" given in DEWDROP_INSTALL_PATH).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/gui/GUIFontManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "framework/FontTableLoader.h"
#include "framework/LevelManagerBase.h"
#include "game/GameContentLists.h"
#include "game/GameData.h"
#include "game/GameLogicData.h"
#include "game/LevelManager.h"

namespace fs = std::filesystem;

namespace {

std::string InstallPath() {
    if (const char* path = std::getenv("DEWDROP_INSTALL_PATH")) {
        return path;
    }
    return fs::path(DEWDROP_BUILT_DATA).parent_path().string();
}

std::unique_ptr<VarnelEngine::Engine> MakeEngine() {
    // No sound is played; OpenAL's null device keeps the output free of driver noise.
    setenv("ALSOFT_DRIVERS", "null", 0);
    static const fs::path scratch =
        fs::temp_directory_path() / ("dewdrop_bench_loading_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    VarnelEngine::EngineParameters p;
    p.applicationName = "Dewdrop Loading Benchmark";
    p.version = 100;
    p.logEnabled = false;
    p.logFolder = scratch.string();
    p.configFolder = scratch.string();
    p.dataFolderName = "Data";
    p.installPath = InstallPath();
    p.headless = true;
    return std::make_unique<VarnelEngine::Engine>(p);
}

bool HaveContent(benchmark::State& state) {
    if (!fs::is_directory(fs::path(InstallPath()) / "Data")) {
        state.SkipWithError(("no Data folder in " + InstallPath()).c_str());
        return false;
    }
    return true;
}

}  // namespace

// Every iteration starts from a fresh engine, so no texture or model is cached.
static void BM_LoadGameData(benchmark::State& state) {
    if (!HaveContent(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = MakeEngine();
        state.ResumeTiming();
        {
            Dewdrop::GameData data(engine.get());
            data.Load();
            benchmark::DoNotOptimize(data.IsLoaded());
            state.PauseTiming();
        }
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// One level's board, scenery and camera: the first level of the stage given as argument.
static void BM_LoadLevel(benchmark::State& state) {
    if (!HaveContent(state)) {
        return;
    }
    auto engine = MakeEngine();
    Dewdrop::LevelManager levels(engine->messageManager,
                                 GameFramework::LevelManagerBase::FromFiles(*engine->fileManager));
    const auto stage = static_cast<unsigned>(state.range(0));
    if (stage >= levels.GetStageCount() || levels.GetLevelCount(stage) == 0) {
        state.SkipWithError("no such stage");
        return;
    }
    for (auto _ : state) {
        Dewdrop::GameLogicData data(engine.get(), levels.GetStageRecord(stage),
                                    levels.GetLevelRecord(stage, 0));
        data.Load();
        benchmark::DoNotOptimize(data.IsLoaded());
    }
}
BENCHMARK(BM_LoadLevel)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start-up part before the shared data: the engine, one language's fonts and its texts.
static void BM_StartUpFontsAndTexts(benchmark::State& state) {
    if (!HaveContent(state)) {
        return;
    }
    for (auto _ : state) {
        auto engine = MakeEngine();
        GameFramework::FontTableLoader(engine->messageManager, engine->fileManager,
                                       engine->guiManager->GetFontManager())
            .Load("en");
        for (const std::string& name : Dewdrop::GameContentLists::TextFiles()) {
            engine->guiManager->GetTextManager()->LoadFile("data\\ui\\texts\\en\\" + name + ".ini");
        }
        benchmark::DoNotOptimize(engine->guiManager->GetTextManager()->GetCount());
    }
}
BENCHMARK(BM_StartUpFontsAndTexts)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

BENCHMARK_MAIN();
