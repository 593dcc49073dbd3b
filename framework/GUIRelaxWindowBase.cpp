/*
 * Gives the relax offer screen base its out-of-line defaulted destructor.
 */
#include "framework/GUIRelaxWindowBase.h"

namespace GameFramework {

GUIRelaxWindowBase::~GUIRelaxWindowBase() = default;

}  // namespace GameFramework
