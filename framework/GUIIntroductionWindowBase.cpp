/*
 * Defines the introduction window's defaulted destructor outside its header.
 */
#include "framework/GUIIntroductionWindowBase.h"

namespace GameFramework {

GUIIntroductionWindowBase::~GUIIntroductionWindowBase() = default;

}  // namespace GameFramework
