#pragma once

#include <string>

namespace VarnelEngine {

// How the game configures the engine; the engine keeps its own copy.
struct EngineParameters {
    std::string applicationName;
    int version = 0;
    std::string installPath;
    bool saveConfigOnExit = false;
    std::string configName;
    bool logEnabled = false;
    bool logReopen = false;
    std::string logFolder;
    std::string logName;
    std::string configFolder;
    std::string dataFolderName;
    void* parentWindow = nullptr;  // child windows do not exist on this platform; stays empty
    int iconId = 0;
    bool minimizeOnFocusLoss = false;
    bool resetModeOnLoad = false;
    std::string videoMode;
    bool resetFullscreenOnLoad = false;
    bool fullscreenDefault = false;
    bool renderOption = false;
    bool centerWindow = false;
    int windowX = 0;
    int windowY = 0;
    bool soundOption = false;
    // Headless runs: the null render backend and no window on screen.
    bool headless = false;
    // Greater than 0: every frame advances by exactly this time (deterministic runs).
    float fixedFrameTime = 0.0f;
};

}  // namespace VarnelEngine
