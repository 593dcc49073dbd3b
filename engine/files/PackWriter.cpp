/*
 * Gathers named byte blocks, keyed by normalized pack name, and serializes them into the archive
 * layout that PackFile reads. Build makes the whole image in memory: the header, then the names,
 * then an extent table filled in once the data offsets are known, then the data, and finally the
 * total size at the front.
 */
#include "engine/files/PackWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/files/FileManager.h"

namespace VarnelEngine {

namespace {
// Writes the value little-endian, so 100 (0x64) becomes 64 00 00 00.
void SetU32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}
}  // namespace

// Adding a name that normalizes to an existing one replaces its bytes.
void PackWriter::Add(const std::string& name, std::vector<unsigned char> bytes) {
    entries[FileManager::NormalizePackName(name)] = std::move(bytes);
}

int PackWriter::AddFolder(const std::string& folder, const std::string& prefix) {
    namespace fs = std::filesystem;
    int added = 0;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Sorting fixes the order in which files are added, whatever order the directory walk yields.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string relative = fs::relative(file, folder).generic_string();
        std::replace(relative.begin(), relative.end(), '/', '\\');
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        Add(prefix.empty() ? relative : prefix + "\\" + relative, std::move(bytes));
        ++added;
    }
    return added;
}

std::vector<unsigned char> PackWriter::Build() const {
    // Size (patched below), magic, version 100, entry count.
    std::vector<unsigned char> out(17, 0);
    std::copy_n("VEPAK", 5, out.begin() + 4);
    SetU32(out, 9, 100);
    SetU32(out, 13, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [name, bytes] : entries) {
        // The stored length includes the zero terminator and must fit in one byte, so names of up
        // to 254 characters are allowed.
        if (name.size() > 254) {
            throw std::length_error("pack entry name longer than 254 characters: " + name);
        }
        out.push_back(static_cast<unsigned char>(name.size() + 1));
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
    }
    std::size_t extents = out.size();
    out.resize(out.size() + 8 * entries.size());
    std::size_t index = 0;
    for (const auto& [name, bytes] : entries) {
        if (out.size() + bytes.size() > 0xFFFFFFFFu) {
            throw std::length_error("pack file larger than 4 GiB");
        }
        // Offsets are absolute: one entry "a" of 3 bytes has 17 header bytes, 3 name bytes and 8
        // extent bytes, so its data starts at 28 and the archive totals 31 bytes.
        SetU32(out, extents + 8 * index, static_cast<std::uint32_t>(out.size()));
        SetU32(out, extents + 8 * index + 4, static_cast<std::uint32_t>(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
        ++index;
    }
    SetU32(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

// Build may throw length_error before the file is opened; the result tells whether opening and
// writing left the stream good.
bool PackWriter::Save(const std::string& path) const {
    std::vector<unsigned char> bytes = Build();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace VarnelEngine
