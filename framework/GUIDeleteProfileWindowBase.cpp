/*
 * Defines the delete-profile window's defaulted destructor outside its header.
 */
#include "framework/GUIDeleteProfileWindowBase.h"

namespace GameFramework {

GUIDeleteProfileWindowBase::~GUIDeleteProfileWindowBase() = default;

}  // namespace GameFramework
