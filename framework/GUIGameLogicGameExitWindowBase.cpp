/*
 * Defines the in-level quit window's defaulted destructor outside its header.
 */
#include "framework/GUIGameLogicGameExitWindowBase.h"

namespace GameFramework {

GUIGameLogicGameExitWindowBase::~GUIGameLogicGameExitWindowBase() = default;

}  // namespace GameFramework
