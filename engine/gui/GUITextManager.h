#pragma once

#include <map>
#include <string>

namespace VarnelEngine {

class FileManager;
class MessageManager;

// The current language's texts by key.
class GUITextManager {
public:
    GUITextManager(MessageManager* log, FileManager* fileManager);
    virtual ~GUITextManager() = default;

    // Merges one text file; a later definition of a key replaces the earlier one.
    void LoadFile(const std::string& path);
    void SetEntry(const std::string& key, const std::u16string& text);
    // index -1 appends nothing; a missing key gives "UNKNOWN".
    std::u16string GetText(const std::string& key, int index = -1) const;
    bool HasText(const std::string& key) const { return texts.count(key) != 0; }
    std::size_t GetCount() const { return texts.size(); }
    const std::map<std::string, std::u16string>& GetTexts() const { return texts; }

private:
    MessageManager* log;
    FileManager* fileManager;
    std::map<std::string, std::u16string> texts;
};

}  // namespace VarnelEngine
