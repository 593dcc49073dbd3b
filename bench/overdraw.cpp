// How many times the rasteriser fills the window per frame: the real game, headed, shows its
// main menu and levels 1-1 and 5-1 (seed 1, fixed frame time 0.02 s) and every
// presented frame is wrapped in an occlusion query. Prints
//   overdraw menu X.XX level1 X.XX level5 X.XX
//   draws menu N level1 N level5 N
//   triangles menu N level1 N level5 N
//   uploaded_kb menu N level1 N level5 N
// as averages over a stretch of frames well after each screen came up. Run it from its build
// folder under a display of at least 1280 x 1024 so the 1024 x 768 window keeps its size:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_overdraw
// DEWDROP_INSTALL_PATH may name another folder holding "Data".
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/FrameStatistics.h"
#include "engine/render/RenderSystem.h"
#include "framework/LaunchOptions.h"
#include "game/GameLoader.h"

namespace fs = std::filesystem;

namespace {

struct Scene {
    const char* name;
    std::optional<GameFramework::LaunchOptions::StartLevel> level;
    long frames;      // the run's length
    long firstFrame;  // the first counted frame, after loading and the sweep in
};

struct Figures {
    double overdraw = 0, draws = 0, triangles = 0, uploaded = 0;
    unsigned pixels = 0;
    bool valid = false;
};

std::string InstallPath() {
    if (const char* path = std::getenv("DEWDROP_INSTALL_PATH")) {
        return path;
    }
    return fs::path(DEWDROP_BUILT_DATA).parent_path().string();
}

// Window fills per frame (fragments that passed, and all fragments shaded), draws and
// triangles per frame of each label, largest first.
void PrintShares(const char* scene, const VarnelEngine::FrameStatistics& statistics, double pixels,
                 double frames) {
    std::vector<std::pair<std::string, VarnelEngine::FrameStatistics::Share>> shares(
        statistics.GetShares().begin(), statistics.GetShares().end());
    std::sort(shares.begin(), shares.end(),
              [](const auto& a, const auto& b) { return a.second.samples > b.second.samples; });
    for (const auto& [label, share] : shares) {
        std::fprintf(stderr, "%s %.3f fills, %.3f shaded, %.1f draws, %.0f triangles: %s\n", scene,
                     static_cast<double>(share.samples) / pixels,
                     static_cast<double>(share.shaded) / pixels, share.draws / frames,
                     static_cast<double>(share.triangles) / frames, label.c_str());
    }
}

// One run of the game in this process; the figures averaged over the counted frames.
Figures RunScene(const Scene& scene, const fs::path& user) {
    fs::create_directories(user);
    std::ofstream(user / "Legend of Dewdrop Hollow.ini") << "v_mode 1024x768x32\n"
                                                            "v_max_fps 0\nv_vsync 0\n";
    GameFramework::LaunchOptions options;
    options.installPath = InstallPath();
    options.userFolder = user.string();
    options.windowed = true;
    options.seed = 1;
    options.fixedFrameTime = 0.02f;
    options.frames = scene.frames;
    options.noMessageBox = true;
    options.startLevel = scene.level;
    VarnelEngine::FrameStatistics statistics;
    const bool perDraw = std::getenv("DEWDROP_OVERDRAW_DETAIL") != nullptr;
    statistics.SetPerDraw(perDraw, static_cast<std::size_t>(scene.firstFrame));
    VarnelEngine::RenderSystem::SetFrameStatistics(&statistics);
    Dewdrop::GameLoader loader("", options);
    loader.Run();
    VarnelEngine::RenderSystem::SetFrameStatistics(nullptr);

    Figures f;
    const auto& frames = statistics.GetFrames();
    double samples = 0, pixels = 0, draws = 0, triangles = 0, uploaded = 0, counted = 0;
    for (std::size_t i = static_cast<std::size_t>(scene.firstFrame); i < frames.size(); ++i) {
        samples += static_cast<double>(frames[i].samples);
        pixels += frames[i].pixels;
        draws += frames[i].draws;
        triangles += frames[i].triangles;
        uploaded += static_cast<double>(frames[i].uploaded);
        counted += 1;
        f.pixels = frames[i].pixels;
    }
    if (counted > 0 && pixels > 0 && loader.GetExitStatus() == 0) {
        f.overdraw = samples / pixels;
        f.draws = draws / counted;
        f.triangles = triangles / counted;
        f.uploaded = uploaded / counted / 1024;
        f.valid = true;
        if (perDraw) {
            PrintShares(scene.name, statistics, pixels, counted);
        }
    }
    return f;
}

// In a child process, so every run starts the game afresh.
Figures RunIsolated(const Scene& scene, const fs::path& user) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        Figures f = RunScene(scene, user);
        ssize_t written = write(pipeEnds[1], &f, sizeof f);
        _exit(written == static_cast<ssize_t>(sizeof f) ? 0 : 1);
    }
    close(pipeEnds[1]);
    Figures f;
    if (child < 0 || read(pipeEnds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) {
        f = {};
    }
    close(pipeEnds[0]);
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    return f;
}

}  // namespace

int main() {
    if (!fs::is_directory(fs::path(InstallPath()) / "Data")) {
        std::fprintf(stderr, "bench_overdraw: no Data folder in %s\n", InstallPath().c_str());
        return 1;
    }
    // No sound is heard; OpenAL's null device keeps the output free of driver noise.
    setenv("ALSOFT_DRIVERS", "null", 0);
    const fs::path scratch =
        fs::temp_directory_path() / ("dewdrop_bench_overdraw_" + std::to_string(::getpid()));
    // The menu is up after the logos and a level has loaded and swept in well before frame
    // 300 (loading blocks the frame loop, so frame numbers do not depend on its time). The
    // level waits for its first move: the same frames every run.
    const std::vector<Scene> scenes = {
        {"menu", std::nullopt, 400, 300},
        {"level1", GameFramework::LaunchOptions::StartLevel{0, 0}, 400, 300},
        {"level5", GameFramework::LaunchOptions::StartLevel{4, 0}, 400, 300},
    };
    std::vector<Figures> figures;
    for (const Scene& scene : scenes) {
        figures.push_back(RunIsolated(scene, scratch / scene.name));
        if (!figures.back().valid) {
            std::fprintf(stderr, "bench_overdraw: the %s run counted no frames\n", scene.name);
        } else if (figures.back().pixels != 1024u * 768u) {
            std::fprintf(stderr,
                         "bench_overdraw: the %s frames were %u pixels, not 1024 x 768: "
                         "the display is too small\n",
                         scene.name, figures.back().pixels);
        }
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    auto line = [&](const char* what, auto value, const char* format) {
        std::printf("%s", what);
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            std::printf(" %s ", scenes[i].name);
            std::printf(format, value(figures[i]));
        }
        std::printf("\n");
    };
    line(
        "overdraw", [](const Figures& f) { return f.overdraw; }, "%.2f");
    line(
        "draws", [](const Figures& f) { return f.draws; }, "%.0f");
    line(
        "triangles", [](const Figures& f) { return f.triangles; }, "%.0f");
    line(
        "uploaded_kb", [](const Figures& f) { return f.uploaded; }, "%.1f");
    for (const Figures& f : figures) {
        if (!f.valid) {
            return 1;
        }
    }
    return 0;
}
