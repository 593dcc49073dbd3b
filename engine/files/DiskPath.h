#pragma once

#include <string>

namespace VarnelEngine {

// Turns a program path ("\" separators, relative to the executable's folder) into an
// operating-system path. Components that do not exist as written are matched
// case-insensitively against the folder's entries, so "Data\UI\x.ini" finds "data/ui/x.ini";
// components that match nothing are kept as written.
std::string ResolveDiskPath(const std::string& path);

// Case-insensitive glob match ("*.pak", "*.prf", "*").
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace VarnelEngine
