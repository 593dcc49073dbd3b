/*
 * Gives the logo screen base its out-of-line defaulted virtual destructor.
 */
#include "framework/GUILogosWindowBase.h"

namespace GameFramework {

GUILogosWindowBase::~GUILogosWindowBase() = default;

}  // namespace GameFramework
