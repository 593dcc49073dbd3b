#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameFile.h"
#include "framework/ProfileBase.h"

namespace VarnelEngine {
class FileBinary;
class MessageManager;
}  // namespace VarnelEngine

namespace GameFramework {

class LevelManagerBase;
class SoundBank;

// A record of the list format that the game never creates; kept and written back as read.
struct ProfileListRecord {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::u16string text;
    std::int32_t third = 0;
};

// All profiles of the user folder, kept sorted by name, and the list file "profiles.pmf"
// that remembers the current one. The derived manager decides which profile class is made.
class ProfileManagerBase {
public:
    static constexpr const char* kListMagic = "DWPMF";
    static constexpr std::uint32_t kListVersion = 100;
    static constexpr const char* kListFileName = "profiles.pmf";

    // soundBank may be null (no volumes are exchanged then). The derived constructor runs
    // LoadAll.
    ProfileManagerBase(SoundBank* soundBank, VarnelEngine::MessageManager* log,
                       const std::string& userFolder);
    virtual ~ProfileManagerBase();

    ProfileManagerBase(const ProfileManagerBase&) = delete;
    ProfileManagerBase& operator=(const ProfileManagerBase&) = delete;

    // The current profile's volumes go to the sound bank.
    virtual void ApplyVolumes();
    virtual void LoadAll();
    // Make and load a game profile; throws when it cannot be loaded.
    virtual std::unique_ptr<ProfileBase> LoadProfile(const std::string& fileName) = 0;
    // Make and create (and save) a game profile.
    virtual std::unique_ptr<ProfileBase> NewProfile(const std::u16string& name) = 0;
    virtual void WriteList(VarnelEngine::FileBinary& file) const;
    virtual void ReadList(VarnelEngine::FileBinary& file);
    // The sound bank's volumes are copied into the profile, which is then saved.
    virtual void StoreVolumes(ProfileBase& profile);

    ProfileBase* GetCurrentProfile() const { return currentProfile; }
    // Must be one of GetProfiles() or null.
    void SetCurrentProfile(ProfileBase* profile) { currentProfile = profile; }
    const std::vector<std::unique_ptr<ProfileBase>>& GetProfiles() const { return profiles; }
    ProfileBase* FindProfile(const std::u16string& name) const;
    ProfileBase* CreateProfile(const std::u16string& name);
    void DeleteProfile(const std::u16string& name);
    void RenameProfile(const std::u16string& newName, const std::u16string& oldName);
    // Atomic; a failure is logged and reported as false.
    bool SaveList();
    // Keeps every profile's positions inside the catalogue (see ProfileBase::ClampPositions).
    void ClampPositions(const LevelManagerBase& levels);

    const std::vector<ProfileListRecord>& GetListRecords() const { return listRecords; }
    std::string GetProfilesFolder() const { return userFolder + "\\profiles"; }
    std::string GetListPath() const { return userFolder + "\\" + kListFileName; }

protected:
    void Sort();

    SoundBank* soundBank;
    VarnelEngine::MessageManager* log;
    GameFile gameFile;
    std::vector<std::unique_ptr<ProfileBase>> profiles;
    ProfileBase* currentProfile = nullptr;
    std::vector<ProfileListRecord> listRecords;
    std::string userFolder;
};

}  // namespace GameFramework
