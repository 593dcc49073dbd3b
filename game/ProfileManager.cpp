/*
 * Supplies the base manager with the game's Profile type, either read from a file or created fresh
 * under a name.
 */
#include "game/ProfileManager.h"

#include "game/Profile.h"

namespace Dewdrop {

ProfileManager::ProfileManager(GameFramework::SoundBank* soundBank,
                               VarnelEngine::MessageManager* log, const std::string& userFolder)
    : ProfileManagerBase(soundBank, log, userFolder) {
    // Called in this body, where virtual calls already reach this class's LoadProfile and
    // NewProfile.
    LoadAll();
}

std::unique_ptr<GameFramework::ProfileBase> ProfileManager::LoadProfile(
    const std::string& fileName) {
    auto profile = std::make_unique<Profile>(log, userFolder);
    profile->Load(fileName);
    return profile;
}

std::unique_ptr<GameFramework::ProfileBase> ProfileManager::NewProfile(const std::u16string& name) {
    auto profile = std::make_unique<Profile>(log, userFolder);
    profile->Create(name);
    return profile;
}

}  // namespace Dewdrop
