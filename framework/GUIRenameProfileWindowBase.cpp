/*
 * Gives the rename profile screen base its out-of-line defaulted destructor.
 */
#include "framework/GUIRenameProfileWindowBase.h"

namespace GameFramework {

GUIRenameProfileWindowBase::~GUIRenameProfileWindowBase() = default;

}  // namespace GameFramework
