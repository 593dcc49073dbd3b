/*
 * Defines the menu-exit window's defaulted destructor outside its header.
 */
#include "framework/GUIGameLogicMenuExitWindowBase.h"

namespace GameFramework {

GUIGameLogicMenuExitWindowBase::~GUIGameLogicMenuExitWindowBase() = default;

}  // namespace GameFramework
