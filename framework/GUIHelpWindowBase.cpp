/*
 * Defines the help window's defaulted destructor outside its header.
 */
#include "framework/GUIHelpWindowBase.h"

namespace GameFramework {

GUIHelpWindowBase::~GUIHelpWindowBase() = default;

}  // namespace GameFramework
