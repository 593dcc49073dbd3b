// The level content generator, compiled into the tools tests (the level cameras are checked
// against the level frame's layout).
#include "content/levels/Levels.cpp"
