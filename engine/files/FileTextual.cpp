/*
 * Reads and writes text through an owned FileBinary using one 1024-byte buffer. The constructor
 * sniffs a byte-order mark, ReadByte refills the buffer, ReadUnit turns bytes into UTF-16 units,
 * and ReadToken splits those units into words or lines, holding back one unit. Words and lines
 * share the same cursor, so mixing ReadString, ReadInt and ReadWideString continues where the last
 * call stopped. Writing only appends bytes to the buffer; Flush hands them to the file, and Close
 * commits it, whether called directly or by the destructor.
 */
#include "engine/files/FileTextual.h"

#include <atomic>
#include <exception>

#include "engine/files/TextCodec.h"
#include "engine/files/TextNumbers.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"

namespace VarnelEngine {

namespace {
// Shared by every instance and atomic, so the language manager can change it while other threads
// read files; only ReadWideString consults it.
std::atomic<int> narrowCodePage{1252};

constexpr char16_t kCR = 0x0D;
constexpr char16_t kLF = 0x0A;

// Fixed ASCII whitespace, so tokens do not depend on the locale.
bool IsSpace(char16_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Drops everything from the first "//" on, so "12//note" becomes "12" and a word that is only a
// comment becomes empty.
void CutAtComment(std::u16string& token) {
    std::size_t comment = token.find(u"//");
    if (comment != std::u16string::npos) {
        token.resize(comment);
    }
}
}  // namespace

void FileTextual::SetNarrowCodePage(int codePage) {
    narrowCodePage = codePage;
}

int FileTextual::GetNarrowCodePage() {
    return narrowCodePage;
}

// uncaughtAtStart lets the destructor tell an exception unwinding past this object apart from one
// that was already in flight when it was built.
FileTextual::FileTextual(MessageManager* messageManager, std::unique_ptr<FileBinary> file,
                         bool forWriting)
    : messageManager(messageManager),
      writing(forWriting),
      file(std::move(file)),
      uncaughtAtStart(std::uncaught_exceptions()) {
    if (writing) {
        return;
    }
    // The first block tells the encoding; reading continues after the mark.
    this->file->Read(kBufferSize, buffer, &bufferCount);
    // An empty file is at its end straight away, so the first ReadToken returns false.
    if (bufferCount == 0) {
        atEnd = true;
        return;
    }
    if (bufferCount >= 2 && buffer[0] == 0xFE && buffer[1] == 0xFF) {
        encoding = Utf16BigEndian;
        // bufferIndex is the last byte consumed, so 1 skips the two-byte mark and 2 below skips
        // the three-byte UTF-8 mark; without a mark the file stays Narrow and nothing is skipped.
        bufferIndex = 1;
    } else if (bufferCount >= 2 && buffer[0] == 0xFF && buffer[1] == 0xFE) {
        encoding = Utf16LittleEndian;
        bufferIndex = 1;
    } else if (bufferCount >= 3 && buffer[0] == 0xEF && buffer[1] == 0xBB && buffer[2] == 0xBF) {
        encoding = Utf8;
        bufferIndex = 2;
    }
}

FileTextual::~FileTextual() {
    if (!writing || closed) {
        return;
    }
    if (std::uncaught_exceptions() > uncaughtAtStart) {
        return;  // the FileBinary discards the unfinished file
    }
    // Errors from Close are logged rather than thrown, because a destructor must not throw; closed
    // is already set by then, so nothing is retried.
    try {
        Close();
    } catch (const FileError& error) {
        if (messageManager) {
            messageManager->Error(error.text);
        }
    }
}

// Returns the next byte, or -1 at the end, refilling once the last buffered byte is consumed; a
// refill resets bufferIndex to -1 so the pre-increment reads index 0.
int FileTextual::ReadByte() {
    if (bufferIndex + 1 >= bufferCount) {
        file->Read(kBufferSize, buffer, &bufferCount);
        bufferIndex = -1;
        if (bufferCount == 0) {
            atEnd = true;
            return -1;
        }
    }
    return buffer[++bufferIndex];
}

char16_t FileTextual::ReadUnit() {
    if (hasPushBack) {
        hasPushBack = false;
        return pushBack;
    }
    int b = ReadByte();
    if (b < 0) {
        return 0;
    }
    // When the trailing bytes of a unit are missing, the unit is 0 and atEnd is set, so ReadToken
    // stops without keeping it.
    switch (encoding) {
        case Utf16BigEndian:
        case Utf16LittleEndian: {
            int second = ReadByte();
            if (second < 0) {
                return 0;
            }
            return encoding == Utf16BigEndian ? static_cast<char16_t>((b << 8) | second)
                                              : static_cast<char16_t>(b | (second << 8));
        }
        case Utf8: {
            int extra = 0;
            char16_t c = 0;
            // Only one- to three-byte sequences fit a single char16_t; a four-byte lead or a stray
            // continuation byte yields U+FFFD without consuming more. E.g. E2 82 AC: c is 0x2,
            // then (0x2<<6)|0x02 = 0x82, then (0x82<<6)|0x2C = 0x20AC.
            if (b < 0x80) {
                return static_cast<char16_t>(b);
            } else if ((b & 0xE0) == 0xC0) {
                extra = 1, c = static_cast<char16_t>(b & 0x1F);
            } else if ((b & 0xF0) == 0xE0) {
                extra = 2, c = static_cast<char16_t>(b & 0x0F);
            } else {
                return 0xFFFD;
            }
            for (int k = 0; k < extra; ++k) {
                int t = ReadByte();
                if (t < 0) {
                    return 0;
                }
                c = static_cast<char16_t>((c << 6) | (t & 0x3F));
            }
            return c;
        }
        default:
            return static_cast<char16_t>(b);
    }
}

void FileTextual::PushBack(char16_t unit) {
    pushBack = unit;
    hasPushBack = true;
}

bool FileTextual::ReadToken(std::u16string& token, bool wordMode) {
    token.clear();
    if (atEnd || writing) {
        return false;
    }
    char16_t c = ReadUnit();
    // The previous call pushed back the unit that ended its token, so that terminator is what gets
    // skipped here; in line mode a CR LF pair counts as one separator.
    if (!atStart) {
        // Exactly one separator is skipped, so runs of whitespace give empty words.
        if (wordMode) {
            if (IsSpace(c)) {
                c = ReadUnit();
            }
        } else {
            if (c == kCR) {
                c = ReadUnit();
            }
            if (c == kLF) {
                c = ReadUnit();
            }
        }
    }
    atStart = false;
    bool comment = false;
    // In word mode a word ends at whitespace unless it began with "//", in which case it runs to
    // the line break; lines always end at CR or LF.
    while (!atEnd && c != kCR && c != kLF && (comment || !wordMode || !IsSpace(c))) {
        token.push_back(c);
        if (wordMode && !comment && token == u"//") {
            comment = true;  // the word takes the rest of the line
        }
        c = ReadUnit();
    }
    // The terminator is kept for the next call to skip; at the end there is no valid unit to keep.
    if (!atEnd) {
        PushBack(c);
    }
    CutAtComment(token);
    // Returns false only when the end came with nothing read; a last line without a newline still
    // returns true, and the following call returns false.
    return !(atEnd && token.empty() && !comment);
}

bool FileTextual::ReadString(std::string& text, bool wordMode) {
    std::u16string token;
    bool ok = ReadToken(token, wordMode);
    if (encoding == Narrow) {
        text.assign(token.begin(), token.end());  // units are the bytes
    } else {
        text = Utf16ToUtf8(token, &lostCharacters);
    }
    return ok;
}

bool FileTextual::ReadWideString(std::u16string& text) {
    std::u16string token;
    bool ok = ReadToken(token, false);
    // Narrow text is tried as UTF-8 first, and only if that fails is it decoded with the shared
    // code page.
    if (encoding == Narrow) {
        std::string bytes(token.begin(), token.end());
        bool valid = true;
        text = Utf8ToUtf16(bytes, &valid);
        if (!valid) {
            text = DecodeCodePage(bytes, narrowCodePage);
        }
    } else {
        text = std::move(token);
    }
    return ok;
}

int FileTextual::ReadInt() {
    std::string word;
    // Empty words from repeated separators are skipped; if the file ends first, whatever the last
    // word holds is parsed.
    while (ReadString(word, true) && word.empty()) {
    }
    return ParseInt(word);
}

float FileTextual::ReadFloat() {
    std::string word;
    while (ReadString(word, true) && word.empty()) {
    }
    return ParseFloat(word);
}

// Bytes are copied unconverted and copying stops at an embedded zero; a full buffer is flushed
// before the next byte goes in.
void FileTextual::WriteString(const std::string& text) {
    if (!writing) {
        return;
    }
    for (char c : text) {
        if (c == '\0') {
            break;
        }
        if (bufferIndex + 1 >= kBufferSize) {
            Flush();
        }
        bufferIndex = bufferIndex < 0 ? 0 : bufferIndex + 1;
        if (bufferIndex >= kBufferSize) {
            bufferIndex = kBufferSize - 1;
            continue;
        }
        buffer[bufferIndex] = static_cast<unsigned char>(c);
    }
}

void FileTextual::WriteNewLine() {
    WriteString("\r\n");
}

// The index is reset before writing so the buffer is reused from its start; count is the last
// index used plus one.
void FileTextual::Flush() {
    if (!writing || bufferIndex < 0) {
        return;
    }
    int count = bufferIndex + 1;
    bufferIndex = -1;
    file->Write(buffer, count);
}

void FileTextual::Close() {
    if (closed) {
        return;
    }
    // Marked closed before flushing, so a Flush or commit that throws is not repeated by the
    // destructor.
    closed = true;
    if (writing) {
        Flush();
    }
    file->Close();
}

}  // namespace VarnelEngine
