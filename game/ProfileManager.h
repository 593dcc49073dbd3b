#pragma once

#include "framework/ProfileManagerBase.h"

namespace Dewdrop {

// The game's profile manager: it makes the game's Profile objects. Loads everything at
// construction.
class ProfileManager : public GameFramework::ProfileManagerBase {
public:
    ProfileManager(GameFramework::SoundBank* soundBank, VarnelEngine::MessageManager* log,
                   const std::string& userFolder);

    std::unique_ptr<GameFramework::ProfileBase> LoadProfile(const std::string& fileName) override;
    std::unique_ptr<GameFramework::ProfileBase> NewProfile(const std::u16string& name) override;
};

}  // namespace Dewdrop
