/*
 * Gives the welcome screen base its out-of-line defaulted destructor.
 */
#include "framework/GUIWelcomeWindowBase.h"

namespace GameFramework {

GUIWelcomeWindowBase::~GUIWelcomeWindowBase() = default;

}  // namespace GameFramework
