/*
 * Defines the game-complete window's defaulted destructor outside its header.
 */
#include "framework/GUIGameCompleteWindowBase.h"

namespace GameFramework {

GUIGameCompleteWindowBase::~GUIGameCompleteWindowBase() = default;

}  // namespace GameFramework
