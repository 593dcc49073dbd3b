/*
 * Adds relax mode and the game's one-time flags to the base profile record, stored after the base
 * body. Writing and reading keep one field order, the four flags and then the eight lesson flags
 * by index, so a change on one side alone shifts every later field.
 */
#include "game/Profile.h"

#include <cstdint>

#include "engine/files/FileBinary.h"

namespace Dewdrop {

void Profile::Create(const std::u16string& name) {
    relaxMode = false;
    relaxOfferPending = true;
    introductionPending = true;
    firstCompletionPending = true;
    lessonPending.fill(true);
    ProfileBase::Create(name);
}

void Profile::WriteBody(VarnelEngine::FileBinary& file) const {
    ProfileBase::WriteBody(file);
    WriteFlag(file, relaxMode);
    WriteFlag(file, relaxOfferPending);
    WriteFlag(file, introductionPending);
    WriteFlag(file, firstCompletionPending);
    for (bool pending : lessonPending) {
        WriteFlag(file, pending);
    }
}

void Profile::ReadBody(VarnelEngine::FileBinary& file) {
    ProfileBase::ReadBody(file);
    relaxMode = ReadFlag(file);
    relaxOfferPending = ReadFlag(file);
    introductionPending = ReadFlag(file);
    firstCompletionPending = ReadFlag(file);
    for (bool& pending : lessonPending) {
        pending = ReadFlag(file);
    }
}

}  // namespace Dewdrop
