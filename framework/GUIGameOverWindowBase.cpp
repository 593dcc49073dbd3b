/*
 * Defines the game-over window's defaulted destructor outside its header.
 */
#include "framework/GUIGameOverWindowBase.h"

namespace GameFramework {

GUIGameOverWindowBase::~GUIGameOverWindowBase() = default;

}  // namespace GameFramework
