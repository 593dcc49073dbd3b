/*
 * Builds shader descriptors that show one square of the shared butterfly atlas by scaling and
 * offsetting the first stage's texture coordinates. The colour and opacity picture names are built
 * once and returned by reference.
 */
#include "game/ButterflyAtlas.h"

#include "engine/render/ShaderDescriptor.h"

namespace Dewdrop {

const std::string& ButterflyAtlas::ColourName() {
    // A function-local static, built on the first call and shared by every later one.
    static const std::string name = "game_objects\\butterfly\\textures\\butterflies.jpg";
    return name;
}

const std::string& ButterflyAtlas::OpacityName() {
    static const std::string name = "game_objects\\butterfly\\textures\\butterflies_alpha.jpg";
    return name;
}

VarnelEngine::ShaderDescriptor ButterflyAtlas::ShaderFor(const Place& place) {
    VarnelEngine::ShaderDescriptor descriptor =
        VarnelEngine::ShaderDescriptor::MakeTextureDescriptor(ColourName(), OpacityName());
    // The models' coordinates span one whole sheet.
    VarnelEngine::ShaderDescriptor::Stage& stage = descriptor.stages[0];
    // Example: Wings(1) is x 256, y 0, size 256, so scale is 0.25 by 0.5 and offset 0.25 by 0.
    // Shadow(2) is x 512, y 256, size 128, so scale is 0.125 by 0.25 and offset 0.5 by 0.5.
    stage.scaleU = float(place.size) / float(kWidth);
    stage.scaleV = float(place.size) / float(kHeight);
    stage.offsetU = float(place.x) / float(kWidth);
    stage.offsetV = float(place.y) / float(kHeight);
    return descriptor;
}

VarnelEngine::ShaderDescriptor ButterflyAtlas::WingsShader(int colour) {
    return ShaderFor(Wings(colour));
}

VarnelEngine::ShaderDescriptor ButterflyAtlas::ShadowShader(int colour) {
    return ShaderFor(Shadow(colour));
}

}  // namespace Dewdrop
