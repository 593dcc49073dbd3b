/*
 * Gives the stage-complete screen base its out-of-line defaulted destructor.
 */
#include "framework/GUIStageCompleteWindowBase.h"

namespace GameFramework {

GUIStageCompleteWindowBase::~GUIStageCompleteWindowBase() = default;

}  // namespace GameFramework
