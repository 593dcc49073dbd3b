/*
 * Implements FileBinary. A read file is either a memory copy (of a given block, or of a whole
 * small file) or an open stdio stream that is read at the current position. A written file goes
 * into "<disk path>.tmp" and is committed in Close by flush, fsync and rename. Read, Write and
 * Seek share position and size. The flags failed and closed, together with uncaughtAtStart, let
 * the destructor choose between committing and discarding. Errors are raised as FileError and name
 * the program path.
 */
#include "engine/files/FileBinary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>

#include "engine/files/DiskPath.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"

namespace VarnelEngine {

namespace {
std::string OpenErrorText(const std::string& path) {
    return "Failed to open \"" + path + "\" file";
}

std::string WriteErrorText(int count, const std::string& path) {
    return "Failed to write " + std::to_string(count) + " bytes from \"" + path + "\" file";
}

std::string SaveErrorText(const std::string& path) {
    return "Failed to save \"" + path + "\" file";
}

// Syncs the folder that holds the file so the rename is on disk as well. substr keeps the slash,
// so "/x" syncs "/"; a path with no slash syncs ".". If the folder cannot be opened, this does
// nothing.
void SyncFolderOf(const std::string& filePath) {
    std::size_t slash = filePath.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : filePath.substr(0, slash + 1);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

FileBinary::FileBinary(const void* source, MessageManager* messageManager, const std::string& path,
                       bool forWriting, bool loadWhole, bool fromMemory, int byteCount,
                       bool onDemand)
    : messageManager(messageManager),
      path(path),
      writing(forWriting),
      uncaughtAtStart(std::uncaught_exceptions()) {
    // The bytes are copied, so source need not outlive the object. A null source or a count of 0
    // or less gives an empty file of size 0. For writing, fromMemory is ignored.
    if (fromMemory && !forWriting) {
        if (byteCount > 0 && source) {
            const auto* bytes = static_cast<const unsigned char*>(source);
            memory.assign(bytes, bytes + byteCount);
            size = byteCount;
        }
        return;
    }
    diskPath = ResolveDiskPath(path);
    if (forWriting) {
        // The target is not opened at all; "wb" truncates any .tmp left over from an earlier run.
        tempPath = diskPath + ".tmp";
        stream = std::fopen(tempPath.c_str(), "wb");
        if (!stream) {
            closed = true;
            throw FileError(OpenErrorText(path));
        }
        return;
    }
    struct stat info;
    // Folders and other entries that are not regular files are refused before fopen.
    if (::stat(diskPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw FileError(OpenErrorText(path));
    }
    stream = std::fopen(diskPath.c_str(), "rb");
    if (!stream) {
        throw FileError(OpenErrorText(path));
    }
    // size and position are int, so larger files are refused. Close is needed here because a
    // throwing constructor never runs the destructor.
    if (info.st_size > INT_MAX) {
        Close();
        throw FileError(OpenErrorText(path));
    }
    size = static_cast<int>(info.st_size);
    // loadWhole forces a memory load; otherwise files up to kWholeLoadLimit are loaded unless
    // onDemand is set. A 1 MiB file loads whole, a 9 MiB one is read on demand. After loading,
    // stream is null, so IsInMemory reports true.
    if (loadWhole || (!onDemand && size <= kWholeLoadLimit)) {
        memory.resize(static_cast<std::size_t>(size));
        std::size_t got = size > 0 ? std::fread(memory.data(), 1, memory.size(), stream) : 0;
        std::fclose(stream);
        stream = nullptr;
        if (got != memory.size()) {
            throw FileError("Failed to read " + std::to_string(size) + " bytes from \"" + path +
                            "\" file");
        }
    }
}

FileBinary::~FileBinary() {
    if (writing && !closed) {
        // After a failed write, or while an exception started after construction is unwinding, the
        // temporary file is removed and the target keeps its old contents.
        if (failed || std::uncaught_exceptions() > uncaughtAtStart) {
            Discard();
            return;
        }
        // A destructor must not throw, so a commit failure is only logged, and only when a message
        // manager was given.
        try {
            Close();
        } catch (const FileError& error) {
            if (messageManager) {
                messageManager->Error(error.text);
            }
        }
        return;
    }
    if (stream) {
        std::fclose(stream);
    }
}

void FileBinary::ThrowReadError(int count) const {
    throw FileError("Failed to read " + std::to_string(count) + " bytes from \"" + path +
                    "\" file");
}

void FileBinary::Read(int count, void* destination, int* bytesRead) {
    // A position past size gives 0 available bytes and a negative count copies nothing.
    int available = std::max(0, size - position);
    int n = std::clamp(count, 0, available);
    if (n > 0) {
        // A filled memory buffer wins. Otherwise the stream is positioned on each call, because
        // Seek only moves position.
        if (!memory.empty()) {
            std::memcpy(destination, memory.data() + position, static_cast<std::size_t>(n));
        } else if (stream && !writing) {
            std::size_t got = 0;
            if (::fseeko(stream, position, SEEK_SET) == 0) {
                got = std::fread(destination, 1, static_cast<std::size_t>(n), stream);
            }
            n = static_cast<int>(got);
        } else {
            // Written files cannot be read back, so nothing is copied.
            n = 0;
        }
        position += n;
    }
    // A short read moves position past the bytes it did copy before the error is raised.
    if (bytesRead) {
        *bytesRead = n;
        return;
    }
    if (n < count) {
        ThrowReadError(count);
    }
}

void FileBinary::ReadString(std::string& text) {
    unsigned char length = 0;
    Read(1, &length);
    std::string bytes(length, '\0');
    Read(length, bytes.data());
    // assign(c_str()) stops at the first zero, so WriteString's terminator is dropped: bytes 04
    // 'a' 'b' 'c' 00 give "abc".
    text.assign(bytes.c_str());
}

void FileBinary::ReadWideString(std::u16string& text) {
    unsigned char length = 0;
    Read(1, &length);
    std::vector<unsigned char> bytes(2u * length);
    Read(2 * length, bytes.data());
    text.clear();
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
}

void FileBinary::Write(const void* data, int count) {
    if (count <= 0) {
        return;
    }
    // failed = writing marks only written files, for example a Write after Close; a Write on a
    // read file throws but leaves failed false.
    if (!writing || !stream) {
        failed = writing;
        throw FileError(WriteErrorText(count, path));
    }
    std::size_t written = 0;
    // The seek is skipped when the stream is already at position. After a Seek backwards it moves
    // the stream, so earlier bytes are overwritten. size grows to the furthest byte written.
    if (::ftello(stream) == position || ::fseeko(stream, position, SEEK_SET) == 0) {
        written = std::fwrite(data, 1, static_cast<std::size_t>(count), stream);
    }
    position += static_cast<int>(written);
    size = std::max(size, position);
    // A partial write counts its bytes but marks the file failed, so Close and the destructor
    // discard it.
    if (written < static_cast<std::size_t>(count)) {
        failed = true;
        throw FileError(WriteErrorText(count, path));
    }
}

void FileBinary::WriteString(const std::string& text) {
    // At most 254 bytes plus a zero, so L = length + 1 fits in a byte: "hi" is written as 03 'h'
    // 'i' 00.
    std::size_t length = std::min<std::size_t>(text.size(), 254);
    unsigned char l = static_cast<unsigned char>(length + 1);
    std::vector<unsigned char> bytes(1 + length + 1, 0);
    bytes[0] = l;
    std::memcpy(bytes.data() + 1, text.data(), length);
    Write(bytes.data(), static_cast<int>(bytes.size()));
}

void FileBinary::WriteWideString(const std::u16string& text) {
    std::size_t length = std::min<std::size_t>(text.size(), 254);
    // Each unit is low byte first, and the zero unit is counted in L: u"A" becomes 02 41 00 00 00.
    std::vector<unsigned char> bytes(1 + 2 * (length + 1), 0);
    bytes[0] = static_cast<unsigned char>(length + 1);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[1 + 2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
        bytes[2 + 2 * i] = static_cast<unsigned char>(text[i] >> 8);
    }
    Write(bytes.data(), static_cast<int>(bytes.size()));
}

bool FileBinary::Seek(int offset, int origin) {
    long long target = 0;
    bool ok = true;
    switch (origin) {
        case 0:
            target = offset;
            break;
        // Counts back from the end: offset 3 in a 10-byte file gives 7. An offset beyond size
        // fails and goes to 0.
        case 1:
            if (offset > size) {
                target = 0;
                ok = false;
            } else {
                target = static_cast<long long>(size) - offset;
            }
            break;
        case 2:
            target = static_cast<long long>(position) + offset;
            break;
        default:
            return false;
    }
    // A written file may return to its end to append; a read file stops at its last byte.
    long long last = writing ? size : static_cast<long long>(size) - 1;
    // Reading a 10-byte file, Seek(20, 0) lands on 9 and returns false. An empty read file has
    // last -1, so the target ends at 0 and the call returns false.
    if (target > last) {
        target = last;
        ok = false;
    }
    if (target < 0) {
        target = 0;
        ok = false;
    }
    position = static_cast<int>(target);
    return ok;
}

void FileBinary::Close() {
    if (closed) {
        return;
    }
    closed = true;
    if (!writing) {
        if (stream) {
            std::fclose(stream);
            stream = nullptr;
        }
        return;
    }
    // closed is cleared and then set again by Discard. The temporary file is removed and the error
    // is raised while the target is untouched.
    if (failed) {
        closed = false;
        Discard();
        throw FileError(SaveErrorText(path));
    }
    // Every step runs even after an earlier one fails, so the stream is always closed; the rename
    // runs only when all three steps succeeded.
    bool ok = std::fflush(stream) == 0;
    ok = ::fsync(::fileno(stream)) == 0 && ok;
    ok = std::fclose(stream) == 0 && ok;
    stream = nullptr;
    if (ok) {
        ok = std::rename(tempPath.c_str(), diskPath.c_str()) == 0;
    }
    if (!ok) {
        std::remove(tempPath.c_str());
        throw FileError(SaveErrorText(path));
    }
    SyncFolderOf(diskPath);
}

// Read files have no tempPath, so for them this only closes the stream.
void FileBinary::Discard() {
    closed = true;
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
    if (!tempPath.empty()) {
        std::remove(tempPath.c_str());
    }
}

}  // namespace VarnelEngine
