/*
 * Defines the in-level menu's defaulted destructor outside its header.
 */
#include "framework/GUIGameLogicMenuWindowBase.h"

namespace GameFramework {

GUIGameLogicMenuWindowBase::~GUIGameLogicMenuWindowBase() = default;

}  // namespace GameFramework
