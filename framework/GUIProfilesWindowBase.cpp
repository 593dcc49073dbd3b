/*
 * Gives the profile list screen base its out-of-line defaulted destructor.
 */
#include "framework/GUIProfilesWindowBase.h"

namespace GameFramework {

GUIProfilesWindowBase::~GUIProfilesWindowBase() = default;

}  // namespace GameFramework
