/*
 * Keeps one model's own copy of a descriptor together with one clock per stage, counted in frames.
 * Update turns each clock into the current frame of a sequence, or into the texture matrix of one
 * cell of a sprite sheet, and Apply passes this state to the shared Shader. The constructor and
 * destructor keep the Shader's user count, deleting the Shader with its last user.
 */
#include "engine/render/ShaderUser.h"

#include <cmath>

#include "engine/kernel/Random.h"
#include "engine/render/Shader.h"

namespace VarnelEngine {

ShaderUser::ShaderUser(const ShaderDescriptor& descriptor, MessageManager* log, Shader* shader)
    : ShaderDescriptor(descriptor), log(log), shader(shader) {
    for (unsigned j = 0; j < stageCount; ++j) {
        if (stages[j].stageFlags & 2) {
            // Random phase puts the clock anywhere in [0, frameCount).
            clocks[j] = Random01() * float(stages[j].frameCount);
        }
    }
    if (shader) {
        ++shader->userCount;
    }
}

ShaderUser::~ShaderUser() {
    if (shader && --shader->userCount == 0) {
        delete shader;
    }
}

void ShaderUser::Update(float frameTime) {
    for (unsigned j = 0; j < stageCount; ++j) {
        Stage& stage = stages[j];
        float& clock = clocks[j];
        if (stage.kind == kSingle) {
            stage.currentFrame = 0;
            continue;
        }
        const float frames = float(stage.frameCount);
        // framesPerSecond times seconds gives frames.
        clock += frameTime * stage.framesPerSecond;
        // fmod instead of repeated subtraction: a huge clock would take forever, and a stage
        // without frames has nothing to walk through.
        if (stage.frameCount == 0 || !std::isfinite(clock) || clock < 0) {
            clock = 0;
        } else if (clock > frames) {
            clock = std::fmod(clock, frames);
        }
        const unsigned whole = unsigned(clock);
        if (stage.kind == kSpriteSheet) {
            const unsigned columns = stage.columns == 0 ? 1 : stage.columns;
            const unsigned rows = stage.rows == 0 ? 1 : stage.rows;
            // Example: 4 columns, 2 rows, clock 5.7: whole 5, cell 5, column 1, row 2-1-1 = 0; the
            // first cells take the largest V offset.
            const unsigned cell = whole % (columns * rows);
            const unsigned column = cell % columns;
            const unsigned row = rows - 1 - cell / columns;
            // 0.99 and the 0.005 inset keep sampling a little inside the cell so that neighbouring
            // cells do not show at its edges.
            stage.scaleU = 0.99f / float(columns);
            stage.scaleV = 0.99f / float(rows);
            stage.offsetU = (float(column) + 0.005f) / float(columns);
            stage.offsetV = (float(row) + 0.005f) / float(rows);
            stage.currentFrame = 0;
        } else {
            // For 8 frames and a clock of 3.9 the frame is 3.
            stage.currentFrame = stage.frameCount == 0 ? 0 : whole % stage.frameCount;
        }
    }
}

void ShaderUser::Apply() const {
    if (shader) {
        shader->Apply(*this);
    }
}

}  // namespace VarnelEngine
