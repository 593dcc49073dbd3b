#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ContentTools {

// Builds a "VEPAK" archive: names relative to the install root ("data\ui\x.mlf"),
// stored lower case with a terminating zero, entries in name order so that the same
// input always gives the same bytes.
class PackWriter {
public:
    static constexpr uint32_t version = 100;

    // Throws on a duplicate, empty or over-long (> 254 characters) name.
    void Add(const std::string& name, std::vector<uint8_t> data);
    size_t Count() const { return entries.size(); }
    std::vector<uint8_t> Build() const;

private:
    std::map<std::string, std::vector<uint8_t>> entries;
};

}  // namespace ContentTools
