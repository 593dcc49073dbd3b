/*
 * Gives the main menu screen base its out-of-line defaulted destructor.
 */
#include "framework/GUIMainMenuWindowBase.h"

namespace GameFramework {

GUIMainMenuWindowBase::~GUIMainMenuWindowBase() = default;

}  // namespace GameFramework
