/*
 * Defines the continue-game window's defaulted destructor outside its header.
 */
#include "framework/GUIContinueGameLogicWindowBase.h"

namespace GameFramework {

GUIContinueGameLogicWindowBase::~GUIContinueGameLogicWindowBase() = default;

}  // namespace GameFramework
