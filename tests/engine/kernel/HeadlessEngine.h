#pragma once

#include <filesystem>
#include <memory>

#include "engine/kernel/Engine.h"
#include "engine/kernel/EngineParameters.h"
#include "tests/engine/files/TempFolder.h"

namespace EngineTesting {

// The engine on its null backends over a scratch folder of its own: the install path, the
// log and the configuration, with an empty "Data" folder. A fixture puts its content into
// Data, adjusts the parameters if it must and starts the engine; the engine goes before
// the folder does.
class HeadlessEngine {
protected:
    HeadlessEngine() : folder(scratch.path) {
        std::filesystem::create_directories(folder / "Data");
    }
    virtual ~HeadlessEngine() { engine.reset(); }

    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    VarnelEngine::EngineParameters Parameters() const {
        VarnelEngine::EngineParameters p;
        p.applicationName = "Dewdrop Test";
        p.version = 100;
        p.logEnabled = false;
        p.logFolder = p.configFolder = p.installPath = folder.string();
        p.saveConfigOnExit = false;
        p.dataFolderName = "Data";
        p.headless = true;
        return p;
    }
    // 0 keeps the real clock.
    VarnelEngine::Engine& StartEngine(float fixedFrameTime = 0.0f) {
        VarnelEngine::EngineParameters p = Parameters();
        p.fixedFrameTime = fixedFrameTime;
        return StartEngine(p);
    }
    VarnelEngine::Engine& StartEngine(const VarnelEngine::EngineParameters& p) {
        engine.reset();  // one engine at a time: it owns process-wide instances
        engine = std::make_unique<VarnelEngine::Engine>(p);
        return *engine;
    }

    TempFolder scratch;
    std::filesystem::path folder;
    std::unique_ptr<VarnelEngine::Engine> engine;
};

}  // namespace EngineTesting
