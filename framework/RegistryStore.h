#pragma once

#include <map>
#include <string>

namespace GameFramework {

// The installation's string values ("Version", "InstallPath", "Language") for a key such as
// "SOFTWARE\<maker>\<title>", read from two text files of "name value" lines: the machine
// file "registry.ini" beside the executable first, then the user file "registry.ini" in
// $XDG_CONFIG_HOME (else ~/.config) + "/<maker>/<title>". Lines after a "[key]" header
// count only for that key; lines before any header count for every key; lines starting with
// "#" or ";" are comments. Values set with SetOverride (command-line options) win.
class RegistryStore {
public:
    static constexpr std::size_t kMaxValueBytes = 4096;  // including the terminating zero

    // Empty file names select the standard locations.
    explicit RegistryStore(const std::string& registryKey, const std::string& machineFile = "",
                           const std::string& userFile = "");
    virtual ~RegistryStore();

    // The override, else the machine value, else the user value; false when none exists.
    bool ReadString(const std::string& valueName, std::string& value) const;
    void SetOverride(const std::string& valueName, const std::string& value);

    // "Version" as a decimal number, else 100.
    int GetVersion() const;
    // "InstallPath", else the folder holding "Data" (FileManager::FindInstallFolder).
    std::string GetInstallPath() const;
    // "Language", else empty.
    std::string GetLanguage() const;

    const std::string& GetRegistryKey() const { return registryKey; }
    const std::string& GetMachineFile() const { return machineFile; }
    const std::string& GetUserFile() const { return userFile; }

    static std::string DefaultMachineFile();
    static std::string DefaultUserFile(const std::string& registryKey);

private:
    using Values = std::map<std::string, std::string>;  // lower-case name -> value
    Values ReadFile(const std::string& path) const;

    std::string registryKey;
    std::string machineFile;
    std::string userFile;
    Values machineValues;
    Values userValues;
    Values overrides;
};

}  // namespace GameFramework
