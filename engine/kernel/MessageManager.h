/*
 * Declares the message severities, a record pairing a severity with its text, an RGB colour for
 * the log, and MessageManager, which owns an optional log file and the list of messages gathered
 * for the current frame. Message, Warning, Error and Fatal are per-severity entries beside the
 * general Output; Fatal never returns to its caller. The static helpers build the log's path and
 * its colour and date texts without touching any instance state.
 */
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace VarnelEngine {

// The numeric values are fixed and rise with severity, so kinds can be stored or compared as plain
// ints.
enum class MessageKind : int { Plain = 0, Warning = 1, Error = 2, Fatal = 3 };

struct MessageRecord {
    MessageKind kind;
    std::string text;
};

struct LogColor {
    float r, g, b;
};

// The HTML log and the list of the current frame's messages.
class MessageManager {
public:
    MessageManager(const std::string& logFolder, const std::string& logName,
                   const std::string& applicationName, bool logEnabled, bool logReopen);
    // Virtual so a derived manager is destroyed through a base pointer.
    virtual ~MessageManager();

    // Copying is deleted because the manager owns a FILE handle and a mutex, neither of which may
    // be shared or duplicated.
    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

    void Message(const std::string& text);
    void Warning(const std::string& text);
    void Error(const std::string& text);
    // Declared [[noreturn]], so callers may treat the code after a Fatal call as unreachable.
    [[noreturn]] void Fatal(const std::string& text);
    void Output(MessageKind kind, const std::string& text);

    // The reference is to the member vector itself, so it shows messages added or cleared after
    // the call.
    const std::vector<MessageRecord>& GetFrameMessages() const { return frameMessages; }
    void ClearFrameMessages();
    bool GetSeparateLines() const { return separateLines; }
    void SetSeparateLines(bool on) { separateLines = on; }
    const std::string& GetPath() const { return path; }
    bool IsFileOpen() const { return file != nullptr; }

    static std::string ColorToHtml(LogColor color);
    // "Tue Dec 09 01:14:00 2008" with English names whatever the locale.
    static std::string DateText(const std::tm& time);
    static std::string CurrentDateText();
    // Folder + "\" + file name; see the rules in the source.
    static std::string LogPath(const std::string& logFolder, const std::string& logName,
                               const std::string& applicationName);

private:
    void WriteRaw(const std::string& text);
    void OpenForAppend();
    void CloseFile();

    std::string applicationName;
    bool separateLines = true;
    bool logEnabled;
    bool logReopen;
    std::string path;
    // Null whenever no log file is open, which is what IsFileOpen reports.
    std::FILE* file = nullptr;
    std::vector<MessageRecord> frameMessages;
    std::recursive_mutex mutex;  // the background loader logs from its own thread
};

}  // namespace VarnelEngine
