/*
 * Keeps the loaded profiles, owned in a vector sorted by lower-cased name, with a raw pointer to
 * the current one and the list records read from the list file. LoadAll rebuilds all of it from
 * the profiles folder and then the list file. Create, delete and rename change the set, re-sort
 * where names move, and rewrite the list at once. The derived LoadProfile and NewProfile make the
 * profile objects, and ApplyVolumes and StoreVolumes carry volumes between a profile and the sound
 * bank.
 */
#include "framework/ProfileManagerBase.h"

#include <algorithm>

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "framework/SoundBank.h"

namespace GameFramework {

using VarnelEngine::FileBinary;
using VarnelEngine::FileError;

ProfileManagerBase::ProfileManagerBase(SoundBank* soundBank, VarnelEngine::MessageManager* log,
                                       const std::string& userFolder)
    : soundBank(soundBank),
      log(log),
      gameFile(log, kListMagic, kListVersion),
      userFolder(userFolder) {}

ProfileManagerBase::~ProfileManagerBase() = default;

void ProfileManagerBase::ApplyVolumes() {
    if (soundBank && currentProfile) {
        soundBank->SetMusicVolume(currentProfile->musicVolume);
        soundBank->SetSoundVolume(currentProfile->soundVolume);
    }
}

// Without a sound bank the profile is still saved, with the volumes it already had.
void ProfileManagerBase::StoreVolumes(ProfileBase& profile) {
    if (soundBank) {
        profile.musicVolume = soundBank->GetMusicVolume();
        profile.soundVolume = soundBank->GetSoundVolume();
    }
    profile.Save();
}

void ProfileManagerBase::Sort() {
    // Stable, so profiles whose names differ only in case keep the order in which they were loaded
    // or added.
    std::stable_sort(
        profiles.begin(), profiles.end(),
        [](const std::unique_ptr<ProfileBase>& a, const std::unique_ptr<ProfileBase>& b) {
            return ProfileBase::LowerName(a->GetName()) < ProfileBase::LowerName(b->GetName());
        });
}

ProfileBase* ProfileManagerBase::FindProfile(const std::u16string& name) const {
    // The query is trimmed and lower-cased, while stored names are only lower-cased, so "  Ann "
    // finds a profile named "ANN".
    std::u16string wanted = ProfileBase::LowerName(ProfileBase::NormalizeName(name));
    for (const auto& profile : profiles) {
        if (ProfileBase::LowerName(profile->GetName()) == wanted) {
            return profile.get();
        }
    }
    return nullptr;
}

void ProfileManagerBase::LoadAll() {
    // Everything is dropped first, so no pointer into the old profiles survives a second call.
    profiles.clear();
    currentProfile = nullptr;
    listRecords.clear();

    std::vector<std::string> names;
    VarnelEngine::FileManager::ListFilesOnDisk(GetProfilesFolder(), "*.prf", names);
    for (const std::string& listed : names) {
        // Listed entries may carry a folder; only the part after the last slash or backslash is
        // passed on.
        std::size_t slash = listed.find_last_of("\\/");
        std::string fileName = slash == std::string::npos ? listed : listed.substr(slash + 1);
        try {
            profiles.push_back(LoadProfile(fileName));
        } catch (const VarnelEngine::Error&) {
            // Logged by the profile; the file stays on disk.
        }
    }
    // Sorting before the list is read makes the fallback below pick the alphabetically first
    // profile.
    Sort();

    bool listValid = true;
    try {
        auto stream = gameFile.OpenForReading(GetListPath());
        ReadList(*stream);
        stream->Close();
    } catch (const FileError&) {
        listValid = false;
    }
    // A missing or malformed list, one rejected by ReadList's record count included, is replaced
    // by a fresh list with no current profile and no records.
    if (!listValid) {
        currentProfile = nullptr;
        listRecords.clear();
        SaveList();
    }
    // Also covers a list whose saved current name matched no loaded profile.
    if (!currentProfile && !profiles.empty()) {
        currentProfile = profiles.front().get();
        SaveList();
    }
}

void ProfileManagerBase::ReadList(FileBinary& file) {
    std::u16string currentName;
    file.ReadWideString(currentName);
    if (!currentName.empty()) {
        currentProfile = FindProfile(currentName);
    }
    auto count = file.ReadValue<std::uint32_t>();
    // The smallest record: three ints and an empty string's length byte.
    constexpr std::uint32_t kMinRecordSize = 13;
    // Rejects counts that the remaining bytes could not hold, before anything is reserved: with
    // 100 bytes left at most 7 records fit, so a count of 8 raises a format error.
    if (count > static_cast<std::uint32_t>(file.GetSize() - file.GetPosition()) / kMinRecordSize) {
        throw FileError(GameFile::FormatErrorText(file.GetPath()));
    }
    listRecords.clear();
    listRecords.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        ProfileListRecord record;
        record.first = file.ReadValue<std::int32_t>();
        record.second = file.ReadValue<std::int32_t>();
        file.ReadWideString(record.text);
        record.third = file.ReadValue<std::int32_t>();
        listRecords.push_back(std::move(record));
    }
}

void ProfileManagerBase::WriteList(FileBinary& file) const {
    // An empty name stands for no current profile, and ReadList turns it back into none.
    file.WriteWideString(currentProfile ? currentProfile->GetName() : std::u16string());
    file.WriteValue<std::uint32_t>(static_cast<std::uint32_t>(listRecords.size()));
    for (const ProfileListRecord& record : listRecords) {
        file.WriteValue<std::int32_t>(record.first);
        file.WriteValue<std::int32_t>(record.second);
        file.WriteWideString(record.text);
        file.WriteValue<std::int32_t>(record.third);
    }
}

bool ProfileManagerBase::SaveList() {
    try {
        auto stream = gameFile.OpenForWriting(GetListPath());
        WriteList(*stream);
        gameFile.Finish(*stream);
        return true;
    } catch (const FileError& error) {
        if (log) {
            log->Error(error.text);
        }
        return false;
    }
}

ProfileBase* ProfileManagerBase::CreateProfile(const std::u16string& name) {
    // A name that already exists, compared without case, returns that profile and writes nothing.
    if (ProfileBase* existing = FindProfile(name)) {
        return existing;
    }
    std::unique_ptr<ProfileBase> profile = NewProfile(name);
    // NewProfile has already saved the profile; this saves it again with the sound bank's current
    // volumes.
    StoreVolumes(*profile);
    ProfileBase* created = profile.get();
    profiles.push_back(std::move(profile));
    Sort();
    SaveList();
    return created;
}

void ProfileManagerBase::DeleteProfile(const std::u16string& name) {
    ProfileBase* doomed = FindProfile(name);
    if (!doomed) {
        return;
    }
    // The files go first; the object itself stays alive in owned until the current profile has
    // been moved off it.
    doomed->DeleteFiles();
    auto it =
        std::find_if(profiles.begin(), profiles.end(),
                     [&](const std::unique_ptr<ProfileBase>& p) { return p.get() == doomed; });
    std::unique_ptr<ProfileBase> owned = std::move(*it);
    profiles.erase(it);
    if (currentProfile == doomed) {
        currentProfile = profiles.empty() ? nullptr : profiles.front().get();
    }
    owned.reset();
    SaveList();
}

void ProfileManagerBase::RenameProfile(const std::u16string& newName,
                                       const std::u16string& oldName) {
    ProfileBase* profile = FindProfile(oldName);
    // A new name that any profile already carries, this one included in another case, stops the
    // rename.
    if (!profile || FindProfile(newName)) {
        return;
    }
    profile->Rename(newName);
    Sort();
    SaveList();
}

void ProfileManagerBase::ClampPositions(const LevelManagerBase& levels) {
    for (const auto& profile : profiles) {
        if (profile->ClampPositions(levels)) {
            // Only profiles whose positions changed are written.
            profile->Save();
        }
    }
}

}  // namespace GameFramework
