/*
 * Defines the high-score window's defaulted destructor outside its header.
 */
#include "framework/GUIHighScoresWindowBase.h"

namespace GameFramework {

GUIHighScoresWindowBase::~GUIHighScoresWindowBase() = default;

}  // namespace GameFramework
