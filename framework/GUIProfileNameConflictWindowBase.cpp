/*
 * Gives the name conflict screen base its out-of-line defaulted destructor.
 */
#include "framework/GUIProfileNameConflictWindowBase.h"

namespace GameFramework {

GUIProfileNameConflictWindowBase::~GUIProfileNameConflictWindowBase() = default;

}  // namespace GameFramework
