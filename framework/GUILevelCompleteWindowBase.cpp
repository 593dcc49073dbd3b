/*
 * Defines the level-complete window's defaulted destructor outside its header.
 */
#include "framework/GUILevelCompleteWindowBase.h"

namespace GameFramework {

GUILevelCompleteWindowBase::~GUILevelCompleteWindowBase() = default;

}  // namespace GameFramework
