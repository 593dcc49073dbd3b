#include "framework/GUIOptionsWindowBase.h"

namespace GameFramework {

GUIOptionsWindowBase::~GUIOptionsWindowBase() = default;

}  // namespace GameFramework
