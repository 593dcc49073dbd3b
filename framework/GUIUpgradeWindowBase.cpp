/*
 * Gives the upgrade screen base its out-of-line defaulted destructor.
 */
#include "framework/GUIUpgradeWindowBase.h"

namespace GameFramework {

GUIUpgradeWindowBase::~GUIUpgradeWindowBase() = default;

}  // namespace GameFramework
