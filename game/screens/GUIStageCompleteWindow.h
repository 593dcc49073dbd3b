#pragma once

#include "framework/GUIStageCompleteWindowBase.h"

namespace Dewdrop {

// The stage-complete step has nothing to show; the base does all of it.
class GUIStageCompleteWindow final : public GameFramework::GUIStageCompleteWindowBase {};

}  // namespace Dewdrop
