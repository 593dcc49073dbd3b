/*
 * Turns program paths into operating-system paths and repairs letter case one component at a time.
 * ResolveDiskPath converts with ToSystemPath, then walks an absolute path from the root. Each
 * component that does not exist as written is swapped for a folder entry equal to it ignoring
 * ASCII case. MatchesPattern is a case-folding glob test over a single name.
 */
#include "engine/files/DiskPath.h"

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>

#include "engine/kernel/StringUtils.h"

namespace VarnelEngine {

namespace {
// True whenever stat succeeds; stat follows symbolic links, so a dangling link counts as missing.
bool ExistsExactly(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals name ignoring ASCII case; empty when none.
std::string FindEntryNoCase(const std::string& folder, const std::string& name) {
    // An empty folder means the root, because the caller's result is still empty before the first
    // component is added.
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) {
        return {};
    }
    std::string found;
    // Entries come in readdir's own order, so when two entries differ only in case, whichever
    // comes first is taken.
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}
}  // namespace

std::string ResolveDiskPath(const std::string& path) {
    std::string system = ToSystemPath(path);
    // Only absolute paths that do not already exist are searched; empty and relative paths come
    // back unchanged.
    if (system.empty() || ExistsExactly(system) || system[0] != '/') {
        return system;
    }
    std::string result;  // built without a trailing "/"
    std::size_t start = 1;
    bool matching = true;
    // Using <= lets the last component run. For "/a/b": "a" is read and start becomes 3; then "b"
    // is read and start becomes 5, which ends the loop.
    while (start <= system.size()) {
        std::size_t end = system.find('/', start);
        if (end == std::string::npos) {
            end = system.size();
        }
        std::string component = system.substr(start, end - start);
        start = end + 1;
        // Doubled slashes give empty components, which are dropped, so "//a" becomes "/a".
        if (component.empty()) {
            continue;
        }
        // Once a component matches nothing, matching stays false and later components are kept as
        // written, since their folder cannot be listed.
        if (matching && component != "." && component != ".." &&
            !ExistsExactly(result + "/" + component)) {
            std::string entry = FindEntryNoCase(result, component);
            if (entry.empty()) {
                matching = false;
            } else {
                component = entry;
            }
        }
        result += "/" + component;
    }
    if (!system.empty() && system.back() == '/') {
        result += "/";
    }
    // A path made only of slashes leaves result empty, so the root is returned.
    return result.empty() ? std::string("/") : result;
}

// FNM_CASEFOLD makes the match ignore case; any fnmatch result other than 0 (no match or error)
// gives false.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

}  // namespace VarnelEngine
