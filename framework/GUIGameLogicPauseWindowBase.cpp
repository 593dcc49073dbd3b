/*
 * Defines the pause window's defaulted destructor outside its header.
 */
#include "framework/GUIGameLogicPauseWindowBase.h"

namespace GameFramework {

GUIGameLogicPauseWindowBase::~GUIGameLogicPauseWindowBase() = default;

}  // namespace GameFramework
