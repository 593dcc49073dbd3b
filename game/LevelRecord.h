#pragma once

#include <string>

#include "framework/LevelManagerBase.h"

namespace Dewdrop {

struct StageRecord : GameFramework::StageRecordBase {};

// One level of the catalogue: its board, colours, scenery and energy.
struct LevelRecord : GameFramework::LevelRecordBase {
    std::string name;  // board "data\boards\" + name + ".blf"
    std::string cameraName;
    int colorCount = 0;
    std::string environmentName;
    float energyFactor = 0.0f;
    int progressWeight = 0;
};

}  // namespace Dewdrop
