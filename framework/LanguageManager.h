#pragma once

#include <memory>
#include <string>
#include <vector>

namespace VarnelEngine {
class FileManager;
}

namespace GameFramework {

class RegistryStore;

struct LanguageInfo {
    std::string code;  // names the font table and the text folder ("ge" and "sp" are ours)
    int lcid;          // language identifier
    std::string name;  // language name
    std::vector<std::string> locales;  // UTF-8 locales to try for character handling
    int codePage;                      // 8-bit code page of older text files
};

// Chooses the language once at start-up: the "Language" value when its font table
// "data\ui\fonts\<code>.ini" exists, else the first language with a font table, else
// English; then sets the character locale to a UTF-8 locale of that language.
class LanguageManager {
public:
    // registry: the store to read "Language" from; when null the manager reads its own
    // store for registryKey.
    LanguageManager(const std::string& registryKey, VarnelEngine::FileManager* fileManager,
                    const RegistryStore* registry = nullptr);
    virtual ~LanguageManager();

    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

    // The first record whose code equals code, ignoring case; null when none.
    const LanguageInfo* FindLanguage(const std::string& code) const;
    const LanguageInfo* GetCurrentLanguage() const { return currentLanguage; }
    const std::string& GetCode() const { return currentLanguage->code; }
    // Makes the language of code current when its font table exists; false otherwise.
    bool SetLanguage(const std::string& code);
    const std::vector<std::unique_ptr<LanguageInfo>>& GetLanguages() const { return languages; }
    // The locale set for LC_CTYPE and LC_COLLATE, empty when none could be set.
    const std::string& GetLocaleName() const { return localeName; }

    static std::string FontTablePath(const std::string& code);

private:
    void SetLocale();

    VarnelEngine::FileManager* fileManager;
    std::vector<std::unique_ptr<LanguageInfo>> languages;
    const LanguageInfo* currentLanguage = nullptr;
    std::string localeName;
};

}  // namespace GameFramework
