/*
 * Keeps a fixed table of six languages, picks the current one at construction from the stored
 * "Language" value or the installed font tables, and points the C and C++ character locales at it.
 * The table is filled before any lookup, and currentLanguage is set before SetLocale reads it.
 * SetLanguage repeats the font-table check and the locale switch later.
 */
#include "framework/LanguageManager.h"

#include <clocale>
#include <locale>

#include "engine/files/FileManager.h"
#include "engine/files/FileTextual.h"
#include "framework/RegistryStore.h"

namespace GameFramework {

namespace {
// Lowers ASCII letters only, whatever locale is set, so lookups give the same result before and
// after SetLocale.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}
}  // namespace

std::string LanguageManager::FontTablePath(const std::string& code) {
    return "data\\ui\\fonts\\" + code + ".ini";
}

LanguageManager::LanguageManager(const std::string& registryKey,
                                 VarnelEngine::FileManager* fileManager,
                                 const RegistryStore* registry)
    : fileManager(fileManager) {
    auto add = [this](const char* code, int lcid, const char* name,
                      std::vector<std::string> locales, int codePage) {
        languages.push_back(std::make_unique<LanguageInfo>(
            LanguageInfo{code, lcid, name, std::move(locales), codePage}));
    };
    add("en", 1033, "english", {"en_US.UTF-8", "en_GB.UTF-8"}, 1252);
    add("ru", 1049, "russian", {"ru_RU.UTF-8"}, 1251);
    add("ge", 1031, "german", {"de_DE.UTF-8", "de_AT.UTF-8", "de_CH.UTF-8"}, 1252);
    add("fr", 1036, "french", {"fr_FR.UTF-8", "fr_BE.UTF-8", "fr_CA.UTF-8"}, 1252);
    add("it", 1040, "italian", {"it_IT.UTF-8"}, 1252);
    add("sp", 1034, "spanish", {"es_ES.UTF-8", "es_MX.UTF-8"}, 1252);

    std::string value;
    if (registry) {
        registry->ReadString("Language", value);
    } else {
        RegistryStore(registryKey).ReadString("Language", value);
    }
    // The font table path is built from the stored text as it stands; a value without a font table
    // counts as unset.
    if (value.empty() || !fileManager->Exists(FontTablePath(value))) {
        value.clear();
    }
    if (value.empty()) {
        // Takes the first table entry, in insertion order, whose font table exists; when none
        // exists, "en" is kept anyway.
        value = "en";
        for (const auto& language : languages) {
            if (fileManager->Exists(FontTablePath(language->code))) {
                value = language->code;
                break;
            }
        }
    }
    // A stored code that has a font table but no table entry, such as "pl" with "pl.ini", finds
    // nothing here. "en" is always in the table, so currentLanguage is never null afterwards, and
    // GetCode relies on that.
    currentLanguage = FindLanguage(value);
    if (!currentLanguage) {
        currentLanguage = FindLanguage("en");
    }
    // Keyboard layouts cannot be switched per process here; typed text arrives as Unicode.
    SetLocale();
}

bool LanguageManager::SetLanguage(const std::string& code) {
    const LanguageInfo* language = FindLanguage(code);
    // The font table checked is the record's own code, so "RU" and "ru" test the same path.
    if (!language || !fileManager->Exists(FontTablePath(language->code))) {
        return false;
    }
    currentLanguage = language;
    SetLocale();
    return true;
}

LanguageManager::~LanguageManager() = default;

const LanguageInfo* LanguageManager::FindLanguage(const std::string& code) const {
    std::string wanted = Lower(code);
    for (const auto& language : languages) {
        if (Lower(language->code) == wanted) {
            return language.get();
        }
    }
    return nullptr;
}

void LanguageManager::SetLocale() {
    // For "ru" the order tried is ru_RU.UTF-8, C.UTF-8, en_US.UTF-8; the first one the C library
    // accepts for LC_CTYPE is also used for LC_COLLATE.
    std::vector<std::string> candidates = currentLanguage->locales;
    candidates.push_back("C.UTF-8");
    candidates.push_back("en_US.UTF-8");
    localeName.clear();
    for (const std::string& candidate : candidates) {
        if (std::setlocale(LC_CTYPE, candidate.c_str())) {
            std::setlocale(LC_COLLATE, candidate.c_str());
            localeName = candidate;
            break;
        }
    }
    // Numbers keep the "C" format whatever the language.
    std::setlocale(LC_NUMERIC, "C");
    if (!localeName.empty()) {
        try {
            // Only ctype and collate come from the named locale, and the rest from the classic
            // one; the constructor throws runtime_error when the C++ library does not know the
            // name.
            std::locale combined(std::locale::classic(), localeName.c_str(),
                                 std::locale::ctype | std::locale::collate);
            std::locale::global(combined);
            // Installing a named global locale can also change the C library's locale, so the
            // numeric category is forced back.
            std::setlocale(LC_NUMERIC, "C");
        } catch (const std::runtime_error&) {
            // The C library's categories are set; the C++ global locale stays as it was.
        }
    }
    // This runs on every language change, so 8-bit text read later follows the new language's code
    // page.
    VarnelEngine::FileTextual::SetNarrowCodePage(currentLanguage->codePage);
}

}  // namespace GameFramework
