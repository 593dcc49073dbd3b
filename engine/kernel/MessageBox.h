#pragma once

#include <string>

namespace VarnelEngine {

// An error box without owner window. The text always goes to standard error too, and the
// box itself is skipped in unattended runs, where it would wait for a click forever.
void ShowErrorBox(const std::string& caption, const std::string& text, bool showBox);
// The same for a problem the program goes on with.
void ShowWarningBox(const std::string& caption, const std::string& text, bool showBox);

}  // namespace VarnelEngine
