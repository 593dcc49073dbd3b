#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/files/FileBinary.h"

namespace VarnelEngine {

class MessageManager;

// A read-only archive of named entries ("VEPAK", version 100), kept open for the whole run.
class PackFile {
public:
    static constexpr std::uint32_t kVersion = 100;
    static constexpr char kMagic[6] = "VEPAK";

    struct Extent {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };

    // Opens and indexes the archive; on failure logs why and throws Error with empty text.
    PackFile(const std::string& path, MessageManager* messageManager);
    virtual ~PackFile();

    PackFile(const PackFile&) = delete;
    PackFile& operator=(const PackFile&) = delete;

    // Entry names are printable ASCII; anything else marks a damaged directory.
    static bool IsValidEntryName(const std::string& name);

    bool Contains(const std::string& name) const;
    // False if absent. An entry reaching past the end of the archive raises the
    // "Failed to read" FileError here, before anyone allocates its size.
    bool GetSize(const std::string& name, int& size) const;
    // Copies the entry into buffer (sized with GetSize); false if absent.
    bool Read(const std::string& name, void* buffer);
    // Appends the names below folder whose remainder contains the pattern's text after "*".
    void List(const std::string& folder, const std::string& pattern,
              std::vector<std::string>& names) const;

    const std::string& GetPath() const { return path; }
    const std::map<std::string, Extent>& GetEntries() const { return entries; }

private:
    const Extent* Find(const std::string& name) const;
    void CheckExtent(const Extent& extent) const;

    MessageManager* messageManager;
    std::string path;
    std::unique_ptr<FileBinary> file;
    std::map<std::string, Extent> entries;
    std::mutex readMutex;
};

}  // namespace VarnelEngine
