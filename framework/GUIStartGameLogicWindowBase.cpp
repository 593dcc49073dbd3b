/*
 * Gives the start game screen base its out-of-line defaulted destructor.
 */
#include "framework/GUIStartGameLogicWindowBase.h"

namespace GameFramework {

GUIStartGameLogicWindowBase::~GUIStartGameLogicWindowBase() = default;

}  // namespace GameFramework
