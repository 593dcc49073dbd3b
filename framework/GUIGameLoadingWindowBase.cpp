/*
 * Defines the game loading window's defaulted destructor outside its header.
 */
#include "framework/GUIGameLoadingWindowBase.h"

namespace GameFramework {

GUIGameLoadingWindowBase::~GUIGameLoadingWindowBase() = default;

}  // namespace GameFramework
