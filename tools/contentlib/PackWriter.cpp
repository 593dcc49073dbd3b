/*
 * Collects named data blobs in a name-sorted map and writes them as a "VEPAK" archive. Add
 * normalises and checks the names, and Build lays out the file in three passes over the same
 * order: all names, then an offset/size table, then the data.
 */
#include "tools/contentlib/PackWriter.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "tools/contentlib/BinaryWriter.h"

namespace ContentTools {

void PackWriter::Add(const std::string& name, std::vector<uint8_t> data) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (key.empty() || key.size() > 254) {
        throw std::invalid_argument("pack entry name must have 1 to 254 characters: " + name);
    }
    // The key is lower-cased before insertion, so names differing only in case count as
    // duplicates.
    if (!entries.emplace(key, std::move(data)).second) {
        throw std::invalid_argument("pack entry added twice: " + name);
    }
}

std::vector<uint8_t> PackWriter::Build() const {
    BinaryWriter out("VEPAK", version);
    out.U32(static_cast<uint32_t>(entries.size()));
    for (const auto& [name, data] : entries) {
        out.String(name);
    }
    // Data follows the extents table, so its start is known once the names are written.
    size_t offset = out.Size() + 8 * entries.size();
    // Each table entry is 8 bytes: offset and size. The offset advances by each blob's size, so
    // blobs sit back to back in name order.
    for (const auto& [name, data] : entries) {
        out.U32(static_cast<uint32_t>(offset));
        out.U32(static_cast<uint32_t>(data.size()));
        offset += data.size();
    }
    // The data is written in the same map order as the table, which keeps each offset matching its
    // blob.
    for (const auto& [name, data] : entries) {
        out.Bytes(data.data(), data.size());
    }
    if (offset > 0xFFFFFFFFu) {
        throw std::length_error("pack archive larger than 4 GiB");
    }
    return out.Finish();
}

}  // namespace ContentTools
