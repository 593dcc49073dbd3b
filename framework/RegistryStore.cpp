/*
 * Reads "name value" lines from a machine file and a user file into two maps keyed by lower-cased
 * name, once, at construction; later edits to the files are not seen. Lookups try the override
 * map, then the machine map, then the user map. A file that cannot be opened just gives an empty
 * map.
 */
#include "framework/RegistryStore.h"

#include <cstdlib>
#include <memory>

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/files/FileTextual.h"
#include "engine/files/TextNumbers.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/StringUtils.h"

namespace GameFramework {

namespace {
// Only ASCII A to Z change; all other bytes, UTF-8 sequences included, pass through.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsSpace(text[first])) {
        ++first;
    }
    while (last > first && IsSpace(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// Header text and key are compared in this form: "[ software/Maker/Title ]" and
// "SOFTWARE\Maker\Title" both become "software\maker\title".
std::string NormalizeKey(std::string key) {
    for (char& c : key) {
        if (c == '/') {
            c = '\\';
        }
    }
    return Lower(Trim(key));
}
}  // namespace

RegistryStore::RegistryStore(const std::string& registryKey, const std::string& machineFile,
                             const std::string& userFile)
    : registryKey(registryKey),
      machineFile(machineFile.empty() ? DefaultMachineFile() : machineFile),
      userFile(userFile.empty() ? DefaultUserFile(registryKey) : userFile) {
    // Both reads use the member paths, which already hold the standard locations when empty names
    // were passed.
    machineValues = ReadFile(this->machineFile);
    userValues = ReadFile(this->userFile);
}

RegistryStore::~RegistryStore() = default;

std::string RegistryStore::DefaultMachineFile() {
    return VarnelEngine::GetExecutableFolder() + "/registry.ini";
}

std::string RegistryStore::DefaultUserFile(const std::string& registryKey) {
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string home = VarnelEngine::GetHomeFolder();
    // A relative XDG_CONFIG_HOME is ignored; with neither it nor a home folder the user file name
    // is empty, and ReadFile then gives no values.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (!home.empty()) {
        base = home + "/.config";
    } else {
        return {};
    }
    // "SOFTWARE\maker\title" -> "<base>/maker/title"
    std::string rest = registryKey;
    // Only a leading "SOFTWARE\" is removed, in any case; the rest keeps its case, so with home
    // "/home/u" and no XDG_CONFIG_HOME, "Software\Maker\Title" gives
    // "/home/u/.config/Maker/Title/registry.ini".
    if (Lower(rest.substr(0, 9)) == "software\\") {
        rest = rest.substr(9);
    }
    for (char& c : rest) {
        if (c == '\\') {
            c = '/';
        }
    }
    return base + "/" + rest + "/registry.ini";
}

RegistryStore::Values RegistryStore::ReadFile(const std::string& path) const {
    Values values;
    if (path.empty()) {
        return values;
    }
    try {
        auto binary = std::make_unique<VarnelEngine::FileBinary>(nullptr, nullptr, path, false,
                                                                 false, false, 0);
        VarnelEngine::FileTextual file(nullptr, std::move(binary), false);
        const std::string key = NormalizeKey(registryKey);
        bool inKey = true;  // lines before any header count for every key
        std::string line;
        while (file.ReadString(line, false)) {
            std::string text = Trim(line);
            if (text.empty() || text[0] == '#' || text[0] == ';') {
                continue;
            }
            // A header sets the section for every following line until the next header.
            if (text.front() == '[' && text.back() == ']') {
                inKey = NormalizeKey(text.substr(1, text.size() - 2)) == key;
                continue;
            }
            if (!inKey) {
                continue;
            }
            // The name runs to the first white space and the value is the trimmed rest, so
            // "InstallPath   /opt/game " gives "installpath" and "/opt/game"; a lone name gives an
            // empty value.
            std::size_t end = 0;
            while (end < text.size() && !IsSpace(text[end])) {
                ++end;
            }
            std::string value = Trim(text.substr(end));
            // A value the fixed-size reading buffer cannot hold does not count.
            if (value.size() + 1 > kMaxValueBytes) {
                continue;
            }
            // emplace keeps the first line for a name, so later duplicates in the same file are
            // ignored.
            values.emplace(Lower(text.substr(0, end)), value);
        }
    } catch (const VarnelEngine::FileError&) {
        // A missing store gives the defaults.
    }
    return values;
}

bool RegistryStore::ReadString(const std::string& valueName, std::string& value) const {
    std::string name = Lower(valueName);
    // This order makes the machine file outrank the user file.
    for (const Values* source : {&overrides, &machineValues, &userValues}) {
        auto it = source->find(name);
        if (it != source->end()) {
            value = it->second;
            return true;
        }
    }
    return false;
}

void RegistryStore::SetOverride(const std::string& valueName, const std::string& value) {
    overrides[Lower(valueName)] = value;
}

int RegistryStore::GetVersion() const {
    std::string text;
    // 100 is used only when "Version" is absent; a present value goes to ParseInt as it is.
    return ReadString("Version", text) ? VarnelEngine::ParseInt(text) : 100;
}

std::string RegistryStore::GetInstallPath() const {
    std::string text;
    return ReadString("InstallPath", text) ? text
                                           : VarnelEngine::FileManager::FindInstallFolder("Data");
}

std::string RegistryStore::GetLanguage() const {
    std::string text;
    return ReadString("Language", text) ? text : std::string();
}

}  // namespace GameFramework
