#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace VarnelEngine {

class MessageManager;

// A byte stream over a disk file or a block of memory. Small files are read into memory
// at once; larger ones are read from disk on demand.
//
// Writing never touches the target until the file is committed: bytes go to a temporary
// sibling ("<name>.tmp") that Close() flushes, syncs and renames over the target. A file
// destroyed without Close() commits only when it is destroyed normally and no write has
// failed; destroyed while an exception unwinds, or after a failed write, it removes the
// temporary file and leaves the old one intact.
class FileBinary {
public:
    static constexpr int kWholeLoadLimit = 8388608;  // 8 MiB

    // source/byteCount are used only with fromMemory. path is the content or disk path
    // ("\" or "/" separators; relative paths are taken below the executable's folder).
    // onDemand keeps even a small file on disk: pack archives, whose entries are copied out
    // whole when opened, so holding the archive too would keep every byte twice.
    FileBinary(const void* source, MessageManager* messageManager, const std::string& path,
               bool forWriting, bool loadWhole, bool fromMemory, int byteCount,
               bool onDemand = false);
    virtual ~FileBinary();

    FileBinary(const FileBinary&) = delete;
    FileBinary& operator=(const FileBinary&) = delete;

    // Copies min(count, size - position) bytes. With bytesRead given, reports the number
    // copied and never fails; without it, a short read raises FileError after copying.
    void Read(int count, void* destination, int* bytesRead = nullptr);
    // Length byte L, then L bytes; the text ends at the first zero.
    void ReadString(std::string& text);
    // Length byte L, then L UTF-16 little-endian code units; the text ends at the first zero.
    void ReadWideString(std::u16string& text);

    void Write(const void* data, int count);
    // The binary layouts of ReadString/ReadWideString (terminating zero counted in L); texts
    // longer than 254 units are cut.
    void WriteString(const std::string& text);
    void WriteWideString(const std::u16string& text);

    // Origins: 0 from the start, 1 from the end, 2 from the current position.
    bool Seek(int offset, int origin);

    // Writing files: flushes, syncs and renames the temporary file over the target.
    // Raises FileError on failure (the old file stays). Reading files: closes the stream.
    // Safe to call twice.
    void Close();

    // Little-endian memory images of plain values.
    template <typename T>
    T ReadValue() {
        T value{};
        Read(static_cast<int>(sizeof(T)), &value);
        return value;
    }
    template <typename T>
    void WriteValue(const T& value) {
        Write(&value, static_cast<int>(sizeof(T)));
    }

    const std::string& GetPath() const { return path; }
    int GetSize() const { return size; }
    int GetPosition() const { return position; }
    bool IsWriting() const { return writing; }
    bool IsInMemory() const { return !stream && !writing; }
    bool IsAtEnd() const { return position >= size; }
    const unsigned char* GetMemory() const { return memory.empty() ? nullptr : memory.data(); }

private:
    void Discard();
    [[noreturn]] void ThrowReadError(int count) const;

    MessageManager* messageManager;
    std::string path;
    std::string diskPath;  // target on disk
    std::string tempPath;  // writing only
    std::FILE* stream = nullptr;
    bool writing = false;
    bool failed = false;
    bool closed = false;
    int size = 0;
    int position = 0;
    std::vector<unsigned char> memory;
    int uncaughtAtStart = 0;
};

}  // namespace VarnelEngine
