/*
 * Opens a pack archive once, checks its header and loads its directory into a map from lower-case
 * names to offset and size. Lookups, sizes, reads and listings are then answered from that map
 * while the archive stays open. The layout read here is a 32-bit total size, five magic bytes, a
 * 32-bit version and entry count, then each name as a length byte plus its bytes, then each offset
 * and size pair, then the data. Requested names are lower-cased too, so matching ignores ASCII
 * case.
 */
#include "engine/files/PackFile.h"

#include <cstring>

#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"

namespace VarnelEngine {

namespace {
// The log's message kinds hide the exception's name inside the namespace.
using PlainError = class Error;

// Only ASCII letters change, so the result does not depend on the locale and all other bytes pass
// through unchanged.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}
// Shows a damaged name in the log without writing its raw bytes.
std::string Printable(const std::string& name) {
    std::string shown;
    for (unsigned char c : name) {
        shown += c >= 0x20 && c < 0x7F ? std::string(1, char(c)) : "?";
    }
    return shown;
}
}  // namespace

// Rejects empty names and any byte outside 0x20 to 0x7E, so a name that still holds a zero byte
// fails here.
bool PackFile::IsValidEntryName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c >= 0x7F) {
            return false;
        }
    }
    return true;
}

PackFile::PackFile(const std::string& path, MessageManager* messageManager)
    : messageManager(messageManager), path(path) {
    if (messageManager) {
        messageManager->Message("...Pack file " + path + " found...");
    }
    try {
        file = std::make_unique<FileBinary>(nullptr, messageManager, path, false, false, false, 0,
                                            true);
        auto fileSize = file->ReadValue<std::uint32_t>();
        char magic[5];
        file->Read(5, magic);
        auto version = file->ReadValue<std::uint32_t>();
        // The stored size must equal the real file size, which catches a truncated or extended
        // archive before its directory is read.
        if (std::memcmp(magic, kMagic, 5) != 0 ||
            fileSize != static_cast<std::uint32_t>(file->GetSize())) {
            throw FileError("Incorrect pack file format");
        }
        if (version != kVersion) {
            throw FileError("Incorrect pack file version, current is " + std::to_string(kVersion));
        }
        auto count = file->ReadValue<std::uint32_t>();
        if (messageManager) {
            messageManager->Message("......It contains " + std::to_string(count) + " files...");
        }
        // Read one by one: a damaged count runs into the end of the archive instead of
        // allocating its size.
        std::vector<std::string> names;
        for (std::uint32_t i = 0; i < count; ++i) {
            unsigned char length = 0;
            file->Read(1, &length);
            std::string bytes(length, '\0');
            file->Read(length, bytes.data());
            // Names are stored with their terminating zero; bytes after it mark damage.
            const std::size_t end = bytes.find('\0');
            // E.g. length 4 holding "abc\0" gives "abc", while "ab\0c" has a byte after the zero
            // and is kept whole, later failing IsValidEntryName; a name with no zero at all is
            // also kept whole.
            const bool padded =
                end != std::string::npos && bytes.find_first_not_of('\0', end) == std::string::npos;
            names.push_back(Lower(padded ? bytes.substr(0, end) : bytes));
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            Extent extent;
            extent.offset = file->ReadValue<std::uint32_t>();
            extent.size = file->ReadValue<std::uint32_t>();
            // A garbled name is left out, so the rest of the archive still serves.
            if (!IsValidEntryName(names[i])) {
                if (messageManager) {
                    messageManager->Error("Damaged entry " + std::to_string(i) + " (\"" +
                                          Printable(names[i]) + "\") in pack file \"" + path +
                                          "\" skipped");
                }
                continue;
            }
            // With duplicate names, emplace keeps the first entry's extent.
            entries.emplace(names[i], extent);
        }
    } catch (const FileError& error) {
        if (messageManager) {
            messageManager->SetSeparateLines(false);
            messageManager->Message("......");
            messageManager->Error(error.text);
            messageManager->SetSeparateLines(true);
        }
        throw PlainError("");
    }
}

PackFile::~PackFile() = default;

const PackFile::Extent* PackFile::Find(const std::string& name) const {
    auto it = entries.find(Lower(name));
    return it == entries.end() ? nullptr : &it->second;
}

void PackFile::CheckExtent(const Extent& extent) const {
    // The sum is taken in 64 bits so a large offset cannot wrap: offset 0xFFFFFFF0 plus size 0x20
    // is 0x100000010, past any 32-bit size, where 32-bit arithmetic would give 0x10.
    std::uint64_t end = static_cast<std::uint64_t>(extent.offset) + extent.size;
    if (end > static_cast<std::uint64_t>(file->GetSize())) {
        throw FileError("Failed to read " + std::to_string(extent.size) + " bytes from \"" + path +
                        "\" file");
    }
}

bool PackFile::Contains(const std::string& name) const {
    return Find(name) != nullptr;
}

bool PackFile::GetSize(const std::string& name, int& size) const {
    const Extent* extent = Find(name);
    if (!extent) {
        return false;
    }
    CheckExtent(*extent);
    size = static_cast<int>(extent->size);
    return true;
}

bool PackFile::Read(const std::string& name, void* buffer) {
    const Extent* extent = Find(name);
    if (!extent) {
        return false;
    }
    CheckExtent(*extent);
    // Seek and read on the one shared file must not interleave between threads, so both run under
    // the lock.
    std::lock_guard lock(readMutex);
    file->Seek(static_cast<int>(extent->offset), 0);
    file->Read(static_cast<int>(extent->size), buffer);
    return true;
}

void PackFile::List(const std::string& folder, const std::string& pattern,
                    std::vector<std::string>& names) const {
    // E.g. folder "Maps" and pattern "*.MAP" give prefix "maps\" and text ".map"; "maps\a\b.map"
    // matches, so listing reaches subfolders and the text may sit anywhere after the prefix. A
    // pattern without "*" is searched for as a whole.
    std::string prefix = Lower(folder);
    if (prefix.empty() || prefix.back() != '\\') {
        prefix += '\\';
    }
    std::string rest = Lower(pattern);
    std::size_t star = rest.find('*');
    if (star != std::string::npos) {
        rest = rest.substr(star + 1);
    }
    for (const auto& [name, extent] : entries) {
        if (name.compare(0, prefix.size(), prefix) == 0 &&
            name.find(rest, prefix.size()) != std::string::npos) {
            names.push_back(name);
        }
    }
}

}  // namespace VarnelEngine
