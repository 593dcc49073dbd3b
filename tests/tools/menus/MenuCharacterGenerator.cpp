// The menu generators, built into the tools tests (MenuContentTest runs them).
#include "content/menus/Character.cpp"
