/*
 * Defines the exit window's defaulted destructor outside its header.
 */
#include "framework/GUIExitWindowBase.h"

namespace GameFramework {

GUIExitWindowBase::~GUIExitWindowBase() = default;

}  // namespace GameFramework
