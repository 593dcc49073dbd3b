/*
 * Defines the level screen's defaulted destructor outside its header.
 */
#include "framework/GUIGameLogicWindowBase.h"

namespace GameFramework {

GUIGameLogicWindowBase::~GUIGameLogicWindowBase() = default;

}  // namespace GameFramework
