#pragma once

#include <memory>
#include <string>

#include "engine/files/FileBinary.h"

namespace VarnelEngine {

class MessageManager;

// Text on top of a FileBinary: byte-order marks, words and lines with "//" comments,
// numbers, and lines written with CR LF. Writing is buffered; Close() writes the buffer and
// commits the file, reporting failures as FileError. The destructor never throws.
class FileTextual {
public:
    enum Encoding : int { Narrow = 0, Utf16BigEndian = 1, Utf16LittleEndian = 2, Utf8 = 3 };
    static constexpr int kBufferSize = 1024;

    FileTextual(MessageManager* messageManager, std::unique_ptr<FileBinary> file, bool forWriting);
    virtual ~FileTextual();

    FileTextual(const FileTextual&) = delete;
    FileTextual& operator=(const FileTextual&) = delete;

    // One word (wordMode) or line, as UTF-8; false once the file has no more data.
    bool ReadString(std::string& text, bool wordMode);
    // One line as UTF-16.
    bool ReadWideString(std::u16string& text);
    int ReadInt();
    float ReadFloat();

    void WriteString(const std::string& text);
    void WriteNewLine();
    // Writes the buffered bytes to the binary file.
    void Flush();
    // Flush, then commit the file (FileBinary::Close). Throws FileError.
    void Close();

    bool IsAtEnd() const { return atEnd; }
    int GetEncoding() const { return encoding; }
    bool HasLostCharacters() const { return lostCharacters; }
    FileBinary& GetBinary() { return *file; }

    // The code page of 8-bit text that is not UTF-8, used when such a file is read as wide
    // text (1251 or 1252; the language manager sets it).
    static void SetNarrowCodePage(int codePage);
    static int GetNarrowCodePage();

private:
    int ReadByte();
    char16_t ReadUnit();
    void PushBack(char16_t unit);
    bool ReadToken(std::u16string& token, bool wordMode);

    MessageManager* messageManager;
    bool writing;
    int encoding = Narrow;
    std::unique_ptr<FileBinary> file;
    unsigned char buffer[kBufferSize];
    int bufferIndex = -1;  // last byte used
    int bufferCount = 0;
    char replacement = '?';
    bool lostCharacters = false;
    bool atStart = true;
    bool atEnd = false;
    bool hasPushBack = false;
    char16_t pushBack = 0;
    bool closed = false;
    int uncaughtAtStart = 0;
};

}  // namespace VarnelEngine
