/*
 * Gives the new profile screen base its out-of-line defaulted destructor.
 */
#include "framework/GUINewProfileWindowBase.h"

namespace GameFramework {

GUINewProfileWindowBase::~GUINewProfileWindowBase() = default;

}  // namespace GameFramework
