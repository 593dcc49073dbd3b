/*
 * Defines the level loading window's defaulted destructor outside its header.
 */
#include "framework/GUIGameLogicLoadingWindowBase.h"

namespace GameFramework {

GUIGameLogicLoadingWindowBase::~GUIGameLogicLoadingWindowBase() = default;

}  // namespace GameFramework
