/*
 * Tests a registry store built from a key, a machine file and a user file. With neither file
 * present, it gives built-in defaults. Only lines under the store's own key section count, and the
 * machine file's value wins where both files set one. Explicit overrides beat both files, and the
 * default file paths come from the config folder and from the executable folder.
 */
#include <gtest/gtest.h>

#include "../engine/files/TempFolder.h"
#include "engine/kernel/StringUtils.h"
#include "framework/RegistryStore.h"

using namespace GameFramework;

namespace {
const char* kKey = "SOFTWARE\\Brightmoss Games\\Legend of Dewdrop Hollow";
}

TEST(RegistryStore, MissingStoresGiveTheDefaults) {
    TempFolder dir;
    RegistryStore store(kKey, dir / "machine.ini", dir / "user.ini");
    EXPECT_EQ(store.GetVersion(), 100);
    EXPECT_EQ(store.GetInstallPath(), VarnelEngine::GetExecutableFolder());
    EXPECT_EQ(store.GetLanguage(), "");
}

TEST(RegistryStore, MachineValuesComeFirstThenUserValuesOverridesWin) {
    TempFolder dir;
    // The file has CRLF endings, a # comment line and a section for another key, and the parse
    // must cope with each of them; Language it belongs to that other section.
    dir.Write("machine.ini",
              "# installed by the package\r\nVersion 205\r\n"
              "InstallPath /opt/Legend of Dewdrop Hollow\r\n"
              "[SOFTWARE\\Other\\Game]\r\nLanguage it\r\n");
    dir.Write("user.ini",
              "version 300\n[software\\brightmoss games\\legend of dewdrop hollow]\n"
              "Language ru\nhuge " +
                  std::string(5000, 'x') + "\n");
    RegistryStore store(kKey, dir / "machine.ini", dir / "user.ini");
    // Version stays 205 although the user file says 300. The user file's Language is still taken,
    // under a header that differs from the key only in case.
    EXPECT_EQ(store.GetVersion(), 205);
    EXPECT_EQ(store.GetInstallPath(), "/opt/Legend of Dewdrop Hollow");
    EXPECT_EQ(store.GetLanguage(), "ru");  // the other key's value is not ours
    std::string value;
    EXPECT_FALSE(store.ReadString("huge", value));  // longer than the value buffer
    store.SetOverride("Language", "fr");
    store.SetOverride("InstallPath", "/tmp/game");
    EXPECT_EQ(store.GetLanguage(), "fr");
    EXPECT_EQ(store.GetInstallPath(), "/tmp/game");
}

TEST(RegistryStore, UserFileLivesInTheConfigFolder) {
    // The variable is saved first and restored afterwards, so later tests see an unchanged
    // environment.
    std::string old = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(RegistryStore::DefaultUserFile(kKey),
              "/cfg/Brightmoss Games/Legend of Dewdrop Hollow/registry.ini");
    if (old.empty()) {
        unsetenv("XDG_CONFIG_HOME");
    } else {
        setenv("XDG_CONFIG_HOME", old.c_str(), 1);
    }
    EXPECT_EQ(RegistryStore::DefaultMachineFile(),
              VarnelEngine::GetExecutableFolder() + "/registry.ini");
}
