/*
 * Builds and tears down the holder of the one-menu-window-at-a-time slot.
 */
#include "game/screens/GUIMenuWindowManager.h"

namespace Dewdrop {

GUIMenuWindowManager::GUIMenuWindowManager(GUIMenuBackground* background)
    : background(background) {}

GUIMenuWindowManager::~GUIMenuWindowManager() = default;

}  // namespace Dewdrop
