/*
 * Reads text files made of "[key]" lines, each followed by its text on the first non-empty line
 * after it, into a map from narrow key to UTF-16 text. GetText looks keys up, with an optional
 * number appended to the key.
 */
#include "engine/gui/GUITextManager.h"

#include <cctype>

#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"

namespace VarnelEngine {

namespace {

// Only ASCII units count as space, so std::isspace never gets a value outside its range.
bool IsSpaceUnit(char16_t c) {
    return c < 128 && std::isspace(static_cast<unsigned char>(c));
}

std::u16string Trim(const std::u16string& s) {
    std::size_t begin = 0, end = s.size();
    while (begin < end && IsSpaceUnit(s[begin])) {
        ++begin;
    }
    while (end > begin && IsSpaceUnit(s[end - 1])) {
        --end;
    }
    return s.substr(begin, end - begin);
}

// Encodes each UTF-16 unit on its own as one, two or three UTF-8 bytes, chosen by its range; u'é'
// (0xE9) becomes 0xC3 0xA9.
std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

GUITextManager::GUITextManager(MessageManager* log, FileManager* fileManager)
    : log(log), fileManager(fileManager) {}

void GUITextManager::LoadFile(const std::string& path) {
    try {
        auto file = fileManager->OpenTextual(path, false);
        std::u16string line;
        while (!file->IsAtEnd()) {
            bool got = file->ReadWideString(line);
            std::u16string trimmed = Trim(line);
            // Lines that are not bracketed keys are skipped, and so are any lines after a key's
            // first text. The text line is kept as read, without trimming.
            if (trimmed.size() >= 2 && trimmed.front() == u'[' && trimmed.back() == u']') {
                std::string key = Narrow(trimmed.substr(1, trimmed.size() - 2));
                std::u16string text;
                bool found = false;
                for (;;) {
                    bool more = file->ReadWideString(text);
                    if (!text.empty()) {
                        found = true;
                        break;
                    }
                    if (!more || file->IsAtEnd()) {
                        break;
                    }
                }
                if (found) {
                    SetEntry(key, text);
                }
            }
            // The last line is still processed before a failed read ends the loop.
            if (!got) {
                break;
            }
        }
        file->Close();
    } catch (const FileError& e) {
        log->Error(e.text);
    }
}

void GUITextManager::SetEntry(const std::string& key, const std::u16string& text) {
    texts[key] = text;
}

std::u16string GUITextManager::GetText(const std::string& key, int index) const {
    // GetText("LEVEL", 3) looks up "LEVEL3".
    std::string lookup = index == -1 ? key : key + std::to_string(index);
    auto it = texts.find(lookup);
    return it == texts.end() ? std::u16string(u"UNKNOWN") : it->second;
}

}  // namespace VarnelEngine
