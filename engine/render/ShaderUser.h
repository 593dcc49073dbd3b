#pragma once

#include "engine/render/ShaderDescriptor.h"

namespace VarnelEngine {

class MessageManager;
class Shader;

// One model's own copy of a descriptor with its animation clocks, drawing through a shared
// Shader.
class ShaderUser : public ShaderDescriptor {
public:
    // Takes a reference on the shader; stages with the random-phase bit start at a random
    // point of their animation.
    ShaderUser(const ShaderDescriptor& descriptor, MessageManager* log, Shader* shader);
    // Gives the reference back and destroys the shader with its last user.
    ~ShaderUser() override;

    ShaderUser(const ShaderUser&) = delete;
    ShaderUser& operator=(const ShaderUser&) = delete;

    // Advances the animation clocks (in frames) by frameTime seconds and derives each stage's
    // frame or sprite-sheet cell.
    void Update(float frameTime);
    void Apply() const;

    Shader* GetShader() const { return shader; }
    float GetClock(unsigned stage) const { return clocks[stage]; }
    void SetClock(unsigned stage, float frames) { clocks[stage] = frames; }

private:
    MessageManager* log;
    Shader* shader;
    float clocks[kMaxStages] = {};
};

}  // namespace VarnelEngine
