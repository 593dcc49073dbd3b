/*
 * Gives file access that merges a disk root folder with .pak archives, using program paths with
 * "\" separators resolved through ResolveDiskPath. The constructor picks the root (the install
 * path, or else the executable's folder) and protects it from DeletePath. It then opens the
 * archives found below the data folder in sorted order, skipping any that fail. Disk copies win
 * over archive entries: OpenBinary falls back to the first archive holding the name, and listings
 * merge disk names first, then archive names, dropping names that are equal after
 * NormalizePackName. DeletePath is guarded by a set of protected folders shared by the whole
 * process and held under a mutex, together with the executable, home and user data folders. The
 * remaining static helpers handle extensions, locating the install and user folders, and probing
 * whether a folder can be written.
 */
#include "engine/files/FileManager.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/files/DiskPath.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"

namespace VarnelEngine {

namespace {
using PlainError = class Error;
namespace fs = std::filesystem;

std::mutex protectedMutex;
// A function-local static, built on first use; every access goes through protectedMutex.
std::set<std::string>& ProtectedFolders() {
    static std::set<std::string> folders;
    return folders;
}

// weakly_canonical resolves links through the existing part of the path. On error, the
// case-resolved path is used as is. Trailing slashes are cut so that IsSameOrAbove compares like
// with like.
std::string Canonical(const std::string& path) {
    std::error_code error;
    fs::path result = fs::weakly_canonical(fs::path(ResolveDiskPath(path)), error);
    if (error) {
        return ResolveDiskPath(path);
    }
    std::string text = result.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

// a is b or a folder above b.
bool IsSameOrAbove(const std::string& a, const std::string& b) {
    if (a == b) {
        return true;
    }
    if (a == "/") {
        return true;
    }
    // a "/home/u" is above b "/home/u/x"; it is not above "/home/user", because the character
    // after the prefix must be '/'.
    return b.size() > a.size() && b.compare(0, a.size(), a) == 0 && b[a.size()] == '/';
}

std::size_t LastSeparator(const std::string& path) {
    return path.find_last_of("\\/");
}

// The pattern filters folders too, so with "*.pak" only subfolders whose names match are descended
// into, while "*" walks the whole tree. Names are built as shownFolder + "\" + name.
void ListOnDisk(const std::string& diskFolder, const std::string& shownFolder,
                const std::string& pattern, std::vector<std::string>& names) {
    DIR* dir = ::opendir(diskFolder.c_str());
    if (!dir) {
        return;
    }
    std::vector<std::string> entries;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && MatchesPattern(name, pattern)) {
            entries.push_back(name);
        }
    }
    ::closedir(dir);
    // readdir has no order; sorted names keep "the first archive found wins" stable.
    std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        // Sorts ignoring case, with ties broken by byte order, so "A.pak" and "a.pak" keep a fixed
        // order.
        int c = ::strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    for (const std::string& name : entries) {
        std::string diskPath = diskFolder + "/" + name;
        struct stat info;
        // lstat reports a link as a link, so links to folders are skipped while links to regular
        // files are listed.
        if (::lstat(diskPath.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            // Symbolic links to folders are not followed (they could form loops).
            ListOnDisk(diskPath, shownFolder + "\\" + name, pattern, names);
        } else if (S_ISREG(info.st_mode) ||
                   (S_ISLNK(info.st_mode) && ::stat(diskPath.c_str(), &info) == 0 &&
                    S_ISREG(info.st_mode))) {
            names.push_back(shownFolder + "\\" + name);
        }
    }
}

void RemoveDuplicates(std::vector<std::string>& names) {
    std::set<std::string> seen;
    std::vector<std::string> kept;
    for (std::string& name : names) {
        // Keeps the first of each group of names that are equal after normalising, in list order,
        // so the disk names listed first hide equal archive names.
        if (seen.insert(FileManager::NormalizePackName(name)).second) {
            kept.push_back(std::move(name));
        }
    }
    names = std::move(kept);
}
}  // namespace

FileManager::FileManager(const std::string& dataFolderName, MessageManager* messageManager,
                         const std::string& installPath)
    : messageManager(messageManager) {
    if (messageManager) {
        messageManager->Message("Initialization of File Manager...");
    }
    rootFolder = installPath.empty() ? GetExecutableFolder() : installPath;
    // Trailing separators are cut, but a lone "/" is kept.
    while (rootFolder.size() > 1 && (rootFolder.back() == '\\' || rootFolder.back() == '/')) {
        rootFolder.pop_back();
    }
    ProtectFolder(rootFolder);
    std::string packFolder =
        dataFolderName.empty() ? rootFolder : rootFolder + "\\" + dataFolderName;
    std::vector<std::string> archives;
    // The order of packFiles follows the sorted listing, and it decides which archive wins in
    // ReadFromPacks.
    ListFilesOnDisk(packFolder, "*.pak", archives);
    for (const std::string& archive : archives) {
        try {
            packFiles.push_back(std::make_unique<PackFile>(archive, messageManager));
        } catch (const PlainError&) {
            // The pack file has logged why; the archive is skipped.
        }
    }
}

FileManager::~FileManager() = default;

// Relative paths are joined to the root with "\"; absolute ones are used as given.
std::string FileManager::GetFullPath(const std::string& path) const {
    return IsAbsolutePath(path) ? path : rootFolder + "\\" + path;
}

std::string FileManager::NormalizePackName(const std::string& path) {
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '\\');
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return ReplaceAll(name, "\\\\", "\\");
}

std::unique_ptr<FileBinary> FileManager::OpenBinary(const std::string& path, bool forWriting,
                                                    bool loadWhole) {
    std::string full = GetFullPath(path);
    if (forWriting) {
        // Missing folders are made first, because FileBinary only creates the .tmp file.
        CreatePath(full);
        return std::make_unique<FileBinary>(nullptr, messageManager, full, true, false, false, 0);
    }
    // The archive is asked twice, once for the size and once for the bytes. FileBinary copies the
    // buffer, so the local vector can go out of scope.
    if (!FileExistsOnDisk(full)) {
        int size = 0;
        if (ReadFromPacks(path, &size, nullptr)) {
            std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
            ReadFromPacks(path, nullptr, bytes.data());
            return std::make_unique<FileBinary>(bytes.data(), messageManager, full, false, false,
                                                true, size);
        }
    }
    // Neither on disk nor in an archive: the disk open throws FileError.
    return std::make_unique<FileBinary>(nullptr, messageManager, full, false, loadWhole, false, 0);
}

std::unique_ptr<FileTextual> FileManager::OpenTextual(const std::string& path, bool forWriting) {
    return std::make_unique<FileTextual>(messageManager, OpenBinary(path, forWriting, false),
                                         forWriting);
}

bool FileManager::Exists(const std::string& path) const {
    if (FileExistsOnDisk(GetFullPath(path))) {
        return true;
    }
    // Archives are searched with the normalised relative path, not the full disk path.
    std::string name = NormalizePackName(path);
    for (const auto& pack : packFiles) {
        if (pack->Contains(name)) {
            return true;
        }
    }
    return false;
}

// The first archive that holds the name answers; size and buffer are each optional, so passing two
// nulls only tests whether the name is present.
bool FileManager::ReadFromPacks(const std::string& path, int* size, void* buffer) const {
    std::string name = NormalizePackName(path);
    for (const auto& pack : packFiles) {
        if (!pack->Contains(name)) {
            continue;
        }
        if (size) {
            pack->GetSize(name, *size);
        }
        if (buffer) {
            pack->Read(name, buffer);
        }
        return true;
    }
    return false;
}

void FileManager::ListFiles(const std::string& folder, std::vector<std::string>& names,
                            const std::string& pattern) const {
    // Absolute folders are listed as given. Relative ones are read below the root, but names are
    // shown relative: folder "ui\" gives "ui\x.ini".
    if (IsAbsolutePath(folder)) {
        ListFilesOnDisk(folder, pattern, names);
    } else {
        std::string shown = folder;
        while (!shown.empty() && (shown.back() == '\\' || shown.back() == '/')) {
            shown.pop_back();
        }
        ListOnDisk(ResolveDiskPath(GetFullPath(shown)), shown, pattern, names);
    }
    std::string packFolder = NormalizePackName(folder);
    for (const auto& pack : packFiles) {
        pack->List(packFolder, pattern, names);
    }
    RemoveDuplicates(names);
}

bool FileManager::FileExistsOnDisk(const std::string& path) {
    struct stat info;
    return ::stat(ResolveDiskPath(path).c_str(), &info) == 0;
}

void FileManager::ListFilesOnDisk(const std::string& folder, const std::string& pattern,
                                  std::vector<std::string>& names) {
    std::string shown = folder;
    while (!shown.empty() && (shown.back() == '\\' || shown.back() == '/')) {
        shown.pop_back();
    }
    // An empty folder lists the current working folder.
    std::string disk = ResolveDiskPath(shown.empty() ? std::string(".") : shown);
    ListOnDisk(disk, shown, pattern, names);
}

// Only prefixes ending before a separator are made, so the last component is treated as a file
// name: "a\b\c.txt" creates "a" and then "a\b". mkdir failures are ignored.
void FileManager::CreatePath(const std::string& path) {
    std::size_t pos = 0;
    while ((pos = path.find_first_of("\\/", pos)) != std::string::npos) {
        std::string prefix = path.substr(0, pos);
        ++pos;
        if (prefix.empty() || prefix.back() == '\\' || prefix.back() == '/') {
            continue;  // the empty first component of "/..." or a doubled separator
        }
        // Case resolution reuses an existing "Data" when "data" is asked for.
        std::string disk = ResolveDiskPath(prefix);
        struct stat info;
        if (::stat(disk.c_str(), &info) != 0) {
            ::mkdir(disk.c_str(), 0755);
        }
    }
}

void FileManager::ProtectFolder(const std::string& path) {
    std::string canonical = Canonical(path);
    std::lock_guard lock(protectedMutex);
    ProtectedFolders().insert(canonical);
}

void FileManager::DeletePath(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // The tree itself is removed without following a final symbolic link; the guards are
    // compared with both the written and the resolved path.
    std::string target = fs::absolute(fs::path(ResolveDiskPath(path))).lexically_normal().string();
    while (target.size() > 1 && target.back() == '/') {
        target.pop_back();
    }
    std::string resolved = Canonical(path);
    // The guards are rebuilt on every call; GetUserDataFolder also creates its folder as a side
    // effect.
    std::vector<std::string> guarded = {Canonical(GetExecutableFolder())};
    if (std::string home = GetHomeFolder(); !home.empty()) {
        guarded.push_back(Canonical(home));
    }
    if (std::string data = GetUserDataFolder(); !data.empty()) {
        guarded.push_back(Canonical(data));
    }
    {
        std::lock_guard lock(protectedMutex);
        guarded.insert(guarded.end(), ProtectedFolders().begin(), ProtectedFolders().end());
    }
    if (target.empty() || target == "/" || resolved.empty() || resolved == "/") {
        return;
    }
    for (const std::string& folder : guarded) {
        // Deletion is refused when the target is a guarded folder or lies above one. With the home
        // folder "/home/u", deleting "/home" is refused, while "/home/u/tmp" is allowed.
        if (IsSameOrAbove(target, folder) || IsSameOrAbove(resolved, folder)) {
            return;
        }
    }
    std::error_code error;
    // Removal errors are discarded.
    fs::remove_all(fs::path(target), error);
}

std::string FileManager::GetExtension(const std::string& path) {
    std::size_t separator = LastSeparator(path);
    std::size_t start = separator == std::string::npos ? 0 : separator + 1;
    // The extension starts at the first dot of the last component: "a\b.tar.gz" gives "tar.gz",
    // and a name with no dot gives an empty string.
    std::size_t dot = path.find('.', start);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string FileManager::SetExtension(const std::string& extension, const std::string& path) {
    std::size_t separator = LastSeparator(path);
    std::size_t start = separator == std::string::npos ? 0 : separator + 1;
    std::size_t dot = path.find('.', start);
    if (dot != std::string::npos) {
        // Everything from the first dot of the name is replaced: ("txt", "x.tar.gz") gives
        // "x.txt"; an empty extension strips it.
        return extension.empty() ? path.substr(0, dot) : path.substr(0, dot + 1) + extension;
    }
    return extension.empty() ? path : path + "." + extension;
}

std::string FileManager::GetDirectory(const std::string& path) {
    std::size_t separator = LastSeparator(path);
    // Returns the folder without its trailing separator, or an empty string when the path has no
    // separator.
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string FileManager::MakeDataPath(const std::string& path) {
    return IsAbsolutePath(path) ? path : "data\\" + path;
}

std::string FileManager::MakeAbsolute(const std::string& path) {
    return IsAbsolutePath(path) ? path : GetExecutableFolder() + "\\" + path;
}

std::string FileManager::FindInstallFolder(const std::string& dataFolderName) {
    const std::string executable = GetExecutablePath();
    // When the executable path is unknown, the executable's folder is used.
    return executable.empty() ? GetExecutableFolder()
                              : FindInstallFolder(dataFolderName, executable);
}

std::string FileManager::FindInstallFolder(const std::string& dataFolderName,
                                           const std::string& executablePath) {
    const fs::path executable(executablePath);
    const fs::path beside = executable.parent_path();
    std::error_code error;
    // The data folder beside the executable wins. With "/usr/games/foo" and "data",
    // "/usr/games/data" is tried first, then "/usr/share/foo/data", which yields "/usr/share/foo".
    // is_directory errors count as missing.
    if (fs::is_directory(beside / dataFolderName, error)) {
        return beside.string();
    }
    // Installed: <prefix>/games/<name> or <prefix>/bin/<name> with <prefix>/share/<name>.
    const fs::path shared = beside.parent_path() / "share" / executable.filename();
    if (fs::is_directory(shared / dataFolderName, error)) {
        return shared.lexically_normal().string();
    }
    return beside.string();
}

std::string FileManager::GetUserDataFolder() {
    std::string folder;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string home = GetHomeFolder();
    // XDG_DATA_HOME is used only when it is absolute; without it or a home folder, the result is
    // empty.
    if (xdg && xdg[0] == '/') {
        folder = xdg;
    } else if (!home.empty()) {
        folder = home + "/.local/share";
    } else {
        return {};
    }
    std::error_code error;
    // Creation errors are ignored and the folder is returned anyway.
    fs::create_directories(folder, error);
    return folder;
}

// Returns an empty string when the folder can be written, or else the text of the first error.
std::string FileManager::CheckWritableFolder(const std::string& folder) {
    const std::string disk = ResolveDiskPath(folder);
    std::error_code error;
    fs::create_directories(fs::path(disk), error);
    if (error) {
        return error.message();
    }
    std::string probe = disk + "/.write_probe_XXXXXX";
    // mkstemp fills in the XXXXXX with a unique name, so the probe never overwrites an existing
    // file.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return std::strerror(errno);
    }
    // A full disk often accepts the open and fails only on the data.
    const char bytes[512] = {};
    std::string problem;
    // errno is reset so that a short write that sets no errno is reported as "short write".
    errno = 0;
    if (::write(fd, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes) ||
        ::fsync(fd) != 0) {
        problem = errno != 0 ? std::strerror(errno) : "short write";
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return problem;
}

std::string FileManager::MakeUserFolder(const std::string& maker, const std::string& title,
                                        bool* fellBack) {
    std::string base = GetUserDataFolder();
    if (!base.empty()) {
        // The folder is created as <user data>/<maker>/<title> and counts only when access
        // confirms it can be written.
        std::string folder = base + "/" + maker + "/" + title;
        std::error_code error;
        fs::create_directories(folder, error);
        if (!error && ::access(folder.c_str(), W_OK) == 0) {
            if (fellBack) {
                *fellBack = false;
            }
            return folder;
        }
    }
    if (fellBack) {
        *fellBack = true;
    }
    // Otherwise the executable's folder is used and *fellBack is set, when a flag was given.
    return GetExecutableFolder();
}

}  // namespace VarnelEngine
