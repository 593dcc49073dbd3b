/*
 * Builds a message log and a configuration, neither backed by a file, and hands out null render
 * systems wired to them. The log is made by its member initializer before the constructor body
 * builds the configuration from it. Both stay owned here while MakeNull passes out raw pointers,
 * so these parts must outlive every system returned.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/config/Config.h"
#include "engine/kernel/MessageManager.h"
#include "engine/render/RenderSystem_Null.h"

namespace VarnelEngine::Testing {

// A log without a file and a configuration without a file, as the engine builds them.
struct RenderFixtureParts {
    std::unique_ptr<MessageManager> log =
        std::make_unique<MessageManager>("", "test", "test", false, false);
    std::unique_ptr<Config> config;

    explicit RenderFixtureParts(const std::string& videoMode = "1024x768x32",
                                bool fullscreen = false) {
        config = std::make_unique<Config>(videoMode, "test", log.get(), nullptr, "", false, false,
                                          fullscreen);
    }

    // No window is given (nullptr); the display and the keep-size flag go straight to the null
    // system's constructor.
    std::unique_ptr<RenderSystem_Null> MakeNull(const NullDisplay& display = NullDisplay(),
                                                bool keepRequestedWindowSize = false) {
        return std::make_unique<RenderSystem_Null>(nullptr, log.get(), config.get(),
                                                   keepRequestedWindowSize, display);
    }
};

}  // namespace VarnelEngine::Testing
