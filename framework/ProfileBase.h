#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/GameFile.h"

namespace VarnelEngine {
class FileBinary;
class MessageManager;
}  // namespace VarnelEngine

namespace GameFramework {

class LevelManagerBase;

// A record of the profile format that the game never creates; kept and written back as read.
struct ProfileLevelRecord {
    std::int32_t first = 0;
    std::int32_t second = 0;
    float value = 0.0f;
};

// One player's profile: name, progress, total score and volumes, saved as one small file in
// the profiles folder. The game changes the fields and then calls Save.
class ProfileBase {
public:
    static constexpr const char* kMagic = "DWPRF";
    static constexpr std::uint32_t kVersion = 102;
    static constexpr int kMaxFileNameAttempts = 1024;

    ProfileBase(VarnelEngine::MessageManager* log, const std::string& userFolder);
    virtual ~ProfileBase();

    ProfileBase(const ProfileBase&) = delete;
    ProfileBase& operator=(const ProfileBase&) = delete;

    virtual void ResetGame();
    // Reads userFolder\profiles\fileName. A file error, or a field out of range, is logged
    // and an Error with an empty text is raised; the file stays as it is.
    virtual void Load(const std::string& fileName);
    // A new profile: defaults, a fresh file name, saved at once.
    virtual void Create(const std::u16string& name);
    virtual void WriteBody(VarnelEngine::FileBinary& file) const;
    virtual void ReadBody(VarnelEngine::FileBinary& file);
    virtual void WriteVolumes(VarnelEngine::FileBinary& file) const;
    virtual void ReadVolumes(VarnelEngine::FileBinary& file);

    // Atomic: a failed save leaves the previous file intact; it is logged, never thrown.
    bool Save();
    void Rename(const std::u16string& newName);
    void DeleteFiles();
    // Moves positions that the catalogue does not hold onto the nearest earlier level that
    // exists (the first level when none does). True when something changed.
    bool ClampPositions(const LevelManagerBase& levels);

    const std::u16string& GetName() const { return name; }
    const std::string& GetFileName() const { return fileName; }
    const std::string& GetPath() const { return path; }
    const std::vector<ProfileLevelRecord>& GetLevelRecords() const { return levelRecords; }
    float GetLevelRecordSum() const { return levelRecordSum; }
    bool IsCreatedThisRun() const { return createdThisRun; }

    // Leading and trailing white space removed.
    static std::u16string NormalizeName(const std::u16string& text);
    static std::u16string LowerName(const std::u16string& text);
    static bool SameName(const std::u16string& a, const std::u16string& b);
    // The letters a to z of the lower-cased name, then "_" and random digits up to 16
    // characters, then ".prf"; repeated while the file exists in profilesFolder. A name that
    // is still taken gets further "_" and digits, so no other profile's file is overwritten.
    static std::string DeriveFileName(const std::u16string& name,
                                      const std::string& profilesFolder);

    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    std::int32_t carriedValue = 3;
    std::int32_t totalScore = 0;
    std::uint32_t currentStage = 0;
    std::uint32_t currentLevel = 0;
    std::uint32_t bestStage = 0;
    std::uint32_t bestLevel = 0;
    bool bestCompleted = false;
    bool gameInProgress = false;

protected:
    // What makes the read fields impossible for a real game; empty when they are sound.
    std::string FieldProblem() const;
    static bool ReadFlag(VarnelEngine::FileBinary& file);
    static void WriteFlag(VarnelEngine::FileBinary& file, bool value);

    VarnelEngine::MessageManager* log;
    GameFile gameFile;
    std::string userFolder;
    std::u16string name;
    std::string fileName;
    std::string path;
    std::vector<ProfileLevelRecord> levelRecords;
    float levelRecordSum = 0.0f;
    bool createdThisRun = false;
};

}  // namespace GameFramework
