#pragma once

#include <string>

namespace VarnelEngine {

// atoi rules (leading whitespace, sign, digits, 0 when there are none), but saturating at
// the int range instead of overflowing.
int ParseInt(const std::string& text);
// atof rules in the "C" number format whatever the locale; out-of-range values become
// infinities, text without a number gives 0.
float ParseFloat(const std::string& text);

}  // namespace VarnelEngine
