/*
 * Members are built in declaration order, each manager taking pointers to the ones declared above
 * it, and are destroyed in reverse. A new member must therefore go below everything it uses.
 * WriteData stores content files under data/ in the temporary folder, SetFrameTime fixes the
 * timer's step, and Logged searches this frame's log messages for a piece of text.
 */
#pragma once

// The managers the model, sprite group and particle system tests draw with, on the null
// render system and a temporary content folder.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../files/TempFolder.h"
#include "RenderTestSupport.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteGroupManager.h"

namespace VarnelEngine::Testing {

struct ModelWorld {
    TempFolder folder;
    RenderFixtureParts parts{"1024x768x32"};
    // Made by parts.MakeNull, so it comes after parts. The managers below take only its raw
    // pointer.
    std::unique_ptr<RenderSystem_Null> renderSystem = parts.MakeNull();
    std::unique_ptr<FileManager> files =
        std::make_unique<FileManager>("Data", parts.log.get(), folder.path);
    TimerManager timers{1.0f / 30};
    CameraManager cameras{parts.log.get(), nullptr, renderSystem.get()};
    LightManager lights{renderSystem.get(), parts.log.get()};
    ShaderManager shaders{parts.log.get(), files.get(), &timers, renderSystem.get()};
    ModelManager models{parts.log.get(), files.get(), &timers, renderSystem.get(),
                        &cameras,        &lights,     &shaders};
    SpriteGroupManager groups{parts.log.get(), &cameras, &models};
    ParticleSystemManager particles{parts.log.get(), files.get(), &timers, &groups};

    // One timer and camera update, so every test starts from an updated camera.
    ModelWorld() {
        timers.Update();
        cameras.Update();
    }

    // name is a content name with "\\" separators.
    void WriteData(std::string name, const std::vector<std::uint8_t>& bytes) const {
        // Content names use backslashes; they are turned into slashes for the path inside the
        // folder.
        std::replace(name.begin(), name.end(), '\\', '/');
        folder.Write("data/" + name, std::string(bytes.begin(), bytes.end()));
    }
    void SetFrameTime(float seconds) {
        // The fixed time only reaches the timers on the next update, hence the Update call.
        timers.SetFixedFrameTime(seconds);
        timers.Update();
    }
    bool Logged(const std::string& text) const {
        // Only this frame's messages are searched, and any substring counts as a match.
        for (const auto& record : parts.log->GetFrameMessages()) {
            if (record.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace VarnelEngine::Testing
