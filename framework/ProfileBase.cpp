/*
 * Holds one player profile, kept as a binary file under userFolder\profiles. Create resets every
 * field, gives the profile a file name not yet used on disk and saves it at once. Load reads the
 * file through gameFile and rejects values out of range. Save writes the fields in the same order
 * ReadBody reads them, so the two must change together. ClampPositions fixes positions that point
 * to levels the catalogue no longer has.
 */
#include "framework/ProfileBase.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <filesystem>

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/Random.h"
#include "engine/kernel/StringUtils.h"
#include "framework/LevelManagerBase.h"

namespace GameFramework {

using VarnelEngine::FileBinary;
using VarnelEngine::FileError;

namespace {

// Stems shorter than kLongStem get '_' plus random digits up to 16 characters. "Ann Lee" gives
// stem "annlee" and a name like "annlee_482913705.prf". Stems of 15 or more letters are used as
// they are.
constexpr std::size_t kSuffixedStemLength = 16;
constexpr std::size_t kLongStem = 15;

char RandomDigit() {
    return static_cast<char>('0' + VarnelEngine::Random() % 10);
}

}  // namespace

ProfileBase::ProfileBase(VarnelEngine::MessageManager* log, const std::string& userFolder)
    : log(log), gameFile(log, kMagic, kVersion), userFolder(userFolder) {}

ProfileBase::~ProfileBase() = default;

void ProfileBase::ResetGame() {
    carriedValue = 3;
    totalScore = 0;
}

// The result depends on the LC_CTYPE locale, as does towlower below. A name made only of
// whitespace becomes empty.
std::u16string ProfileBase::NormalizeName(const std::u16string& text) {
    auto space = [](char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), space);
    auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
    return first < last ? std::u16string(first, last) : std::u16string();
}

std::u16string ProfileBase::LowerName(const std::u16string& text) {
    std::u16string lower = text;
    for (char16_t& c : lower) {
        c = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return lower;
}

bool ProfileBase::SameName(const std::u16string& a, const std::u16string& b) {
    return LowerName(a) == LowerName(b);
}

std::string ProfileBase::DeriveFileName(const std::u16string& name,
                                        const std::string& profilesFolder) {
    auto taken = [&](const std::string& candidate) {
        return VarnelEngine::FileManager::FileExistsOnDisk(profilesFolder + "\\" + candidate);
    };
    std::string stem;
    // Only ASCII letters are kept. A name without any gives an empty stem, and so '_' plus 15
    // digits.
    for (char16_t c : name) {
        if (c >= u'A' && c <= u'Z') {
            stem += static_cast<char>(c - u'A' + 'a');
        } else if (c >= u'a' && c <= u'z') {
            stem += static_cast<char>(c);
        }
    }
    std::string candidate;
    for (int attempt = 0; attempt < kMaxFileNameAttempts; ++attempt) {
        candidate = stem;
        if (candidate.size() < kLongStem) {
            candidate += '_';
            while (candidate.size() < kSuffixedStemLength) {
                candidate += RandomDigit();
            }
        }
        if (!taken(candidate + ".prf")) {
            return candidate + ".prf";
        }
        // Stops early for a long stem, since without a random part every later attempt gives the
        // same name.
        if (stem.size() >= kLongStem) {
            break;  // without a random part every further attempt gives the same name
        }
    }
    // Never write over another profile's file.
    candidate += '_';
    // One more digit is added each round until the name is free, for example
    // "abcdefghijklmnop_7.prf".
    do {
        candidate += RandomDigit();
    } while (taken(candidate + ".prf"));
    return candidate + ".prf";
}

void ProfileBase::Create(const std::u16string& newName) {
    name = NormalizeName(newName);
    musicVolume = 1.0f;
    soundVolume = 1.0f;
    levelRecords.clear();
    levelRecordSum = 0.0f;
    currentStage = currentLevel = 0;
    bestStage = bestLevel = 0;
    bestCompleted = false;
    gameInProgress = false;
    ResetGame();
    createdThisRun = true;
    // Saving right away makes the file name taken on disk, so a profile created later cannot pick
    // it.
    fileName = DeriveFileName(name, userFolder + "\\profiles");
    path = userFolder + "\\profiles\\" + fileName;
    Save();
}

void ProfileBase::Load(const std::string& file) {
    fileName = file;
    path = userFolder + "\\profiles\\" + fileName;
    try {
        auto stream = gameFile.OpenForReading(path);
        ReadBody(*stream);
        stream->Close();
        // Values no game can reach mark a damaged file: it is left alone, never saved back.
        if (const std::string problem = FieldProblem(); !problem.empty()) {
            throw FileError("Damaged profile \"" + path + "\": " + problem);
        }
    } catch (const FileError& error) {
        if (log) {
            log->Error(error.text);
        }
        levelRecords.clear();
        levelRecordSum = 0.0f;
        // The caller gets an Error with empty text; fields other than the level records may hold
        // partly read values.
        throw VarnelEngine::Error("");
    }
}

std::string ProfileBase::FieldProblem() const {
    const auto fraction = [](float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; };
    const auto position = [](std::uint32_t stage, std::uint32_t level) {
        return std::to_string(stage) + "-" + std::to_string(level);
    };
    constexpr std::uint32_t kMax = LevelManagerBase::kMaxCount;
    // An empty result means no problem was found.
    if (totalScore < 0 || carriedValue < 0) {
        return "negative score " + std::to_string(totalScore) + " or carried value " +
               std::to_string(carriedValue);
    }
    // A position inside any catalogue's limits may just name a level that is gone; it is
    // moved (ClampPositions). Beyond the limits it is damage.
    if (currentStage > kMax || currentLevel > kMax || bestStage > kMax || bestLevel > kMax) {
        return "current level " + position(currentStage, currentLevel) + " or best level " +
               position(bestStage, bestLevel) + " out of range";
    }
    // NaN also fails, because isfinite rejects it.
    if (!fraction(musicVolume) || !fraction(soundVolume)) {
        return "volume out of range";
    }
    for (const ProfileLevelRecord& record : levelRecords) {
        if (!std::isfinite(record.value)) {
            return "level record value out of range";
        }
    }
    return {};
}

bool ProfileBase::Save() {
    try {
        auto stream = gameFile.OpenForWriting(path);
        WriteBody(*stream);
        gameFile.Finish(*stream);
        return true;
    } catch (const FileError& error) {
        if (log) {
            log->Error(error.text);
        }
        return false;
    }
}

// Only the name inside the file changes; the file keeps its first derived name.
void ProfileBase::Rename(const std::u16string& newName) {
    name = NormalizeName(newName);
    Save();
}

void ProfileBase::DeleteFiles() {
    std::error_code ignored;
    // Errors, such as a file that is already gone, are ignored.
    std::filesystem::remove(VarnelEngine::ToSystemPath(path), ignored);
}

bool ProfileBase::ReadFlag(FileBinary& file) {
    // Any nonzero byte reads as true.
    return file.ReadValue<std::uint8_t>() != 0;
}

void ProfileBase::WriteFlag(FileBinary& file, bool value) {
    file.WriteValue<std::uint8_t>(value ? 1 : 0);
}

void ProfileBase::WriteBody(FileBinary& file) const {
    file.WriteWideString(name);
    file.WriteValue<std::int32_t>(carriedValue);
    file.WriteValue<std::int32_t>(totalScore);
    file.WriteValue<std::uint32_t>(currentStage);
    file.WriteValue<std::uint32_t>(currentLevel);
    file.WriteValue<std::uint32_t>(bestStage);
    file.WriteValue<std::uint32_t>(bestLevel);
    WriteFlag(file, bestCompleted);
    file.WriteValue<std::uint32_t>(static_cast<std::uint32_t>(levelRecords.size()));
    for (const ProfileLevelRecord& record : levelRecords) {
        file.WriteValue<std::int32_t>(record.first);
        file.WriteValue<std::int32_t>(record.second);
        file.WriteValue<float>(record.value);
    }
    WriteFlag(file, gameInProgress);
    WriteVolumes(file);
}

void ProfileBase::ReadBody(FileBinary& file) {
    file.ReadWideString(name);
    carriedValue = file.ReadValue<std::int32_t>();
    totalScore = file.ReadValue<std::int32_t>();
    currentStage = file.ReadValue<std::uint32_t>();
    currentLevel = file.ReadValue<std::uint32_t>();
    bestStage = file.ReadValue<std::uint32_t>();
    bestLevel = file.ReadValue<std::uint32_t>();
    bestCompleted = ReadFlag(file);
    auto count = file.ReadValue<std::uint32_t>();
    // A damaged count must not make us reserve memory the file cannot fill.
    if (count > static_cast<std::uint32_t>(file.GetSize() - file.GetPosition()) / 12) {
        throw FileError(GameFile::FormatErrorText(path));
    }
    levelRecords.clear();
    levelRecordSum = 0.0f;
    levelRecords.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        ProfileLevelRecord record;
        record.first = file.ReadValue<std::int32_t>();
        record.second = file.ReadValue<std::int32_t>();
        record.value = file.ReadValue<float>();
        levelRecordSum += record.value;
        levelRecords.push_back(record);
    }
    gameInProgress = ReadFlag(file);
    ReadVolumes(file);
}

void ProfileBase::WriteVolumes(FileBinary& file) const {
    file.WriteValue<float>(musicVolume);
    file.WriteValue<float>(soundVolume);
}

void ProfileBase::ReadVolumes(FileBinary& file) {
    musicVolume = file.ReadValue<float>();
    soundVolume = file.ReadValue<float>();
}

// With level counts {2, 3}, a stored (1, 5) becomes (1, 2) and a stored (5, 0) becomes (1, 2).
// With counts {0, 2}, a stored (0, 0) has no level before it and becomes the first level, (1, 0).
// An empty catalogue gives (0, 0).
bool ProfileBase::ClampPositions(const LevelManagerBase& levels) {
    auto clamp = [&](std::uint32_t& stage, std::uint32_t& level) {
        if (levels.GetLevelRecordBase(stage, level)) {
            return false;
        }
        // The last existing level before the stored one, else the first level of the game.
        std::uint32_t newStage = 0;
        std::uint32_t newLevel = 0;
        bool haveFirst = false;
        for (unsigned s = 0; s < levels.GetStageCount(); ++s) {
            for (unsigned l = 0; l < levels.GetLevelCount(s); ++l) {
                bool before = s < stage || (s == stage && l < level);
                if (before || !haveFirst) {
                    newStage = s;
                    newLevel = l;
                    haveFirst = true;
                }
            }
        }
        stage = newStage;
        level = newLevel;
        return true;
    };
    bool changed = clamp(currentStage, currentLevel);
    // Writing || this way round makes the second clamp run even when the first changed something.
    changed = clamp(bestStage, bestLevel) || changed;
    if (changed && log) {
        log->Warning("Profile \"" + fileName + "\" names a level that does not exist; moved");
    }
    return changed;
}

}  // namespace GameFramework
