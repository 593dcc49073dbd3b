#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VarnelEngine {

// Builds "VEPAK" archives for the content tools and tests (the game only reads them).
class PackWriter {
public:
    // name: relative to the install root, for example "data\ui\fonts\en.ini"; stored lower
    // case with "\" separators. A later entry of the same name replaces the earlier one.
    void Add(const std::string& name, std::vector<unsigned char> bytes);
    // Adds every file below folder (recursively), named prefix + "\" + its relative path.
    // Returns the number of files added.
    int AddFolder(const std::string& folder, const std::string& prefix);
    // The archive's bytes; throws std::length_error when names or sizes do not fit.
    std::vector<unsigned char> Build() const;
    // Writes the archive; false on failure.
    bool Save(const std::string& path) const;

    const std::map<std::string, std::vector<unsigned char>>& GetEntries() const { return entries; }

private:
    std::map<std::string, std::vector<unsigned char>> entries;
};

}  // namespace VarnelEngine
