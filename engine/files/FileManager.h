#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/files/FileBinary.h"
#include "engine/files/FileTextual.h"
#include "engine/files/PackFile.h"

namespace VarnelEngine {

class MessageManager;

// All file access: paths relative to the root folder, loose files before pack files,
// listing, folder creation and deletion, path helpers. Paths use "\" inside the program;
// "/" is used only when the operating system is called.
class FileManager {
public:
    // dataFolderName: the folder under the root holding the "*.pak" archives ("Data");
    // installPath: the root folder, or empty for the executable's folder.
    FileManager(const std::string& dataFolderName, MessageManager* messageManager,
                const std::string& installPath);
    virtual ~FileManager();

    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // Relative paths are taken below the root folder. Throws FileError
    // ("Failed to open \"<full path>\" file") when the file is neither on disk nor packed.
    // A file opened for writing is committed by Close() or by its normal destruction.
    std::unique_ptr<FileBinary> OpenBinary(const std::string& path, bool forWriting,
                                           bool loadWhole = false);
    std::unique_ptr<FileTextual> OpenTextual(const std::string& path, bool forWriting);

    bool Exists(const std::string& path) const;
    // Size and/or bytes of the packed entry (either pointer may be null); false if no pack
    // holds it.
    bool ReadFromPacks(const std::string& path, int* size, void* buffer) const;
    // Matching files on disk (recursively) and in the packs, duplicates removed. Names found
    // below a relative folder are relative to the root folder, like packed names.
    void ListFiles(const std::string& folder, std::vector<std::string>& names,
                   const std::string& pattern) const;

    const std::string& GetRootFolder() const { return rootFolder; }
    std::string GetFullPath(const std::string& path) const;
    const std::vector<std::unique_ptr<PackFile>>& GetPackFiles() const { return packFiles; }

    // Pack entry names: lower case, "\" separators, no doubled backslashes.
    static std::string NormalizePackName(const std::string& path);

    // Relative paths below are taken against the executable's folder.
    static bool FileExistsOnDisk(const std::string& path);
    static void ListFilesOnDisk(const std::string& folder, const std::string& pattern,
                                std::vector<std::string>& names);
    static void CreatePath(const std::string& path);
    // Silent recursive delete. Refuses empty paths, "/", and any protected folder or a folder
    // holding one (the root folder, the user's home and data folders, the executable's folder,
    // folders given to ProtectFolder).
    static void DeletePath(const std::string& path);
    static void ProtectFolder(const std::string& path);
    // Extension helpers look at the last path component only.
    static std::string GetExtension(const std::string& path);
    static std::string SetExtension(const std::string& extension, const std::string& path);
    static std::string GetDirectory(const std::string& path);
    static std::string MakeDataPath(const std::string& path);
    static std::string MakeAbsolute(const std::string& path);
    // The installation folder, which holds dataFolderName: the executable's own folder when
    // the data sits beside it (a build folder), else "../share/<executable name>" when the
    // data is there (an installed tree), else the executable's folder.
    static std::string FindInstallFolder(const std::string& dataFolderName);
    static std::string FindInstallFolder(const std::string& dataFolderName,
                                         const std::string& executablePath);
    // $XDG_DATA_HOME, else $HOME/.local/share (created when missing); empty when unknown.
    static std::string GetUserDataFolder();
    // Creates the folder if needed and writes, syncs and removes a small probe file in it.
    // Empty when that works, else why not ("No space left on device").
    static std::string CheckWritableFolder(const std::string& folder);
    // GetUserDataFolder() + "/" + maker + "/" + title, created; when that is unknown or not
    // writable, the executable's folder, with fellBack set (the caller logs a warning).
    static std::string MakeUserFolder(const std::string& maker, const std::string& title,
                                      bool* fellBack = nullptr);

private:
    MessageManager* messageManager;
    std::string rootFolder;
    std::vector<std::unique_ptr<PackFile>> packFiles;
};

}  // namespace VarnelEngine
