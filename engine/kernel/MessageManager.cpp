/*
 * Writes messages to an HTML log: plain messages in white, warnings in grey, errors and fatals in
 * red. It also keeps each message of the current frame until ClearFrameMessages. With logReopen
 * the file is closed after each write and reopened in append mode for the next one. One mutex
 * guards both the file and the frame list.
 */
#include "engine/kernel/MessageManager.h"

#include <ctime>

#include "engine/kernel/Error.h"
#include "engine/kernel/StringUtils.h"

namespace VarnelEngine {

namespace {
constexpr LogColor kWhite{1, 1, 1};
constexpr LogColor kBlack{0, 0, 0};
constexpr LogColor kGreen{0, 1, 0};
constexpr LogColor kRed{1, 0, 0};
constexpr LogColor kGrey{0.5f, 0.5f, 0.5f};

// A tolerance of 0.0001 per channel decides whether a message needs a FONT tag.
bool DiffersFromWhite(LogColor c) {
    auto far = [](float v) { return v < 1.0f - 0.0001f || v > 1.0f + 0.0001f; };
    return far(c.r) || far(c.g) || far(c.b);
}

std::string FontTag(LogColor c) {
    return "<FONT color=\"" + MessageManager::ColorToHtml(c) + "\">";
}
}  // namespace

MessageManager::MessageManager(const std::string& logFolder, const std::string& logName,
                               const std::string& applicationName, bool logEnabled, bool logReopen)
    : applicationName(applicationName), logEnabled(logEnabled), logReopen(logReopen) {
    path = LogPath(logFolder, logName, applicationName);
    if (!logEnabled) {
        return;
    }
    // A new user's first run must have a log, so the folder is made here.
    CreateFoldersFor(path);
    // The "w" mode truncates the previous run's log. If the open fails, file stays null: every
    // write then does nothing, but frame messages are still kept.
    file = std::fopen(ToSystemPath(path).c_str(), "w");
    if (!file) {
        return;
    }
    WriteRaw("<HTML>");
    WriteRaw("<HEAD>");
    WriteRaw("<TITLE>" + applicationName + " Log</TITLE>");
    WriteRaw("</HEAD>");
    WriteRaw("<BODY bgcolor=\"" + ColorToHtml(kBlack) + "\">");
    // This outer white tag stays open through the whole log; the destructor's second "</FONT>"
    // closes it.
    WriteRaw(FontTag(kWhite));
    WriteRaw(FontTag(kWhite));
    WriteRaw("======== ");
    WriteRaw("</FONT>");
    WriteRaw(FontTag(kGreen));
    WriteRaw(applicationName + " Log: " + CurrentDateText());
    WriteRaw("</FONT>");
    WriteRaw(FontTag(kWhite));
    WriteRaw(" ========\n\n");
    WriteRaw("</FONT>");
    if (logReopen) {
        CloseFile();
    }
}

MessageManager::~MessageManager() {
    // The footer is written under the lock so that it cannot interleave with an Output from
    // another thread.
    std::lock_guard lock(mutex);
    if (logEnabled) {
        if (logReopen) {
            OpenForAppend();
        }
        if (file) {
            WriteRaw(FontTag(kWhite));
            WriteRaw("\n======== ");
            WriteRaw("</FONT>");
            WriteRaw(FontTag(kGreen));
            WriteRaw(applicationName + " Log end: " + CurrentDateText());
            WriteRaw("</FONT>");
            WriteRaw(FontTag(kWhite));
            WriteRaw(" ========\n");
            WriteRaw("</FONT>");
            WriteRaw("</FONT>");
            WriteRaw("</BODY>");
            WriteRaw("</HTML>");
        }
    }
    CloseFile();
    frameMessages.clear();
}

void MessageManager::Message(const std::string& text) {
    // With separateLines each message ends in a newline of its own, which WriteRaw turns into
    // "<BR>".
    Output(MessageKind::Plain, separateLines ? text + "\n" : text);
}

void MessageManager::Warning(const std::string& text) {
    Output(MessageKind::Warning,
           separateLines ? "\nWarning: " + text + "!\n\n" : "Warning: " + text + "!\n");
}

void MessageManager::Error(const std::string& text) {
    Output(MessageKind::Error,
           separateLines ? "\nError: " + text + "!\n\n" : "Error: " + text + "!\n");
}

void MessageManager::Fatal(const std::string& text) {
    Output(MessageKind::Fatal, "PROGRAM ABORTING: " + text + "\n");
    // The message is logged first; then the throw unwinds to the game loader.
    throw FatalError(text);
}

void MessageManager::Output(MessageKind kind, const std::string& text) {
    std::lock_guard lock(mutex);
    if (logEnabled) {
        LogColor colour = kWhite;
        if (kind == MessageKind::Warning) {
            colour = kGrey;
        } else if (kind == MessageKind::Error || kind == MessageKind::Fatal) {
            colour = kRed;
        }
        if (logReopen) {
            OpenForAppend();
        }
        if (file) {
            if (DiffersFromWhite(colour)) {
                WriteRaw(FontTag(colour));
                WriteRaw(text);
                WriteRaw("</FONT>");
            } else {
                WriteRaw(text);
            }
            std::fflush(file);
        }
        if (logReopen) {
            CloseFile();
        }
    }
    // Messages are kept even when logging is off or the file failed to open.
    frameMessages.push_back({kind, text});
}

void MessageManager::ClearFrameMessages() {
    std::lock_guard lock(mutex);
    frameMessages.clear();
}

// Each '\n' is replaced by "<BR>". For example, "a\nb" is written as "a", "<BR>", "b".
void MessageManager::WriteRaw(const std::string& text) {
    if (!file) {
        return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            std::fwrite(text.data() + start, 1, i - start, file);
            std::fputs("<BR>", file);
            start = i + 1;
        }
    }
    std::fwrite(text.data() + start, 1, text.size() - start, file);
}

void MessageManager::OpenForAppend() {
    if (!file) {
        file = std::fopen(ToSystemPath(path).c_str(), "a");
    }
}

void MessageManager::CloseFile() {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

std::string MessageManager::ColorToHtml(LogColor c) {
    // 0.5 maps to 127, so grey becomes "#7F7F7F". The buffer of 8 holds '#', six hex digits and
    // the terminator.
    auto byte = [](float v) { return static_cast<unsigned>(static_cast<int>(v * 255.0f)) & 0xFFu; };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buffer;
}

std::string MessageManager::DateText(const std::tm& t) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buffer[64];
    // The modulo keeps the array indices inside their 7 and 12 entries.
    std::snprintf(buffer, sizeof buffer, "%s %s %02d %02d:%02d:%02d %04d", kDays[t.tm_wday % 7],
                  kMonths[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  t.tm_year + 1900);
    return buffer;
}

std::string MessageManager::CurrentDateText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateText(local);
}

std::string MessageManager::LogPath(const std::string& logFolder, const std::string& logName,
                                    const std::string& applicationName) {
    // With no log name, the application name is used: "Game" becomes "Game.html". A relative
    // folder is placed under the executable's folder, joined with backslashes.
    std::string name = (logName.empty() ? applicationName : logName) + ".html";
    std::string folder;
    if (logFolder.empty()) {
        folder = GetExecutableFolder();
    } else if (IsAbsolutePath(logFolder)) {
        folder = logFolder;
    } else {
        folder = GetExecutableFolder() + "\\" + logFolder;
    }
    return folder + "\\" + name;
}

}  // namespace VarnelEngine
