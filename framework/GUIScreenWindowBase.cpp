/*
 * Gives the abstract screen base its out-of-line defaulted virtual destructor.
 */
#include "framework/GUIScreenWindowBase.h"

namespace GameFramework {

GUIScreenWindowBase::~GUIScreenWindowBase() = default;

}  // namespace GameFramework
