#pragma once

#include <filesystem>
#include <string>

// The game's emblem for the desktop, as PNG files in the icon theme layout:
// <folder>/<n>x<n>/apps/<name>.png for every size a menu or launcher asks for.
void WriteDesktopIcons(const std::filesystem::path& folder, const std::string& name);
