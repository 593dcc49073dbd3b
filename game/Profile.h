#pragma once

#include <array>

#include "framework/ProfileBase.h"

namespace Dewdrop {

// The game's profile: the base record plus relax mode and the one-time flags of the game.
class Profile : public GameFramework::ProfileBase {
public:
    static constexpr int kLessonCount = 8;

    using ProfileBase::ProfileBase;

    void Create(const std::u16string& name) override;
    void WriteBody(VarnelEngine::FileBinary& file) const override;
    void ReadBody(VarnelEngine::FileBinary& file) override;

    bool relaxMode = false;
    bool relaxOfferPending = true;
    bool introductionPending = true;
    bool firstCompletionPending = true;
    std::array<bool, kLessonCount> lessonPending{true, true, true, true, true, true, true, true};
};

}  // namespace Dewdrop
