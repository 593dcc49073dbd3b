#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace VarnelEngine {
class Engine;
}

namespace GameTools {

// Loads the game's content through the engine's and the game's own readers on the null
// render backend, the way the game opens it, and lists every file that is missing, fails to
// read, falls back to a default, or does not give the code what it needs (animation frames,
// text keys, glyphs, the map's marks, playable levels).
class ContentAudit {
public:
    // installPath holds the "Data" folder (loose files and packs); testInstallPath, when
    // given, the Data folder of the test pack, whose files are read as well.
    explicit ContentAudit(std::string installPath, std::string testInstallPath = {});
    ~ContentAudit();

    ContentAudit(const ContentAudit&) = delete;
    ContentAudit& operator=(const ContentAudit&) = delete;

    // One line per problem; empty when the content is sound.
    std::vector<std::string> Run(std::ostream* progress = nullptr);

    // Prints how much of the playfield each level's board covers (see BoardCoverage);
    // false when a level falls below the minimums.
    bool ReportBoardCoverage(std::ostream& out);

    unsigned GetFilesRead() const { return filesRead; }

    // The state of one run, shared with the source's helpers.
    struct Context;

private:
    void ReadEveryFile(Context& c, const std::string& root);
    void AuditLanguages(Context& c);
    void AuditSounds(Context& c);
    void AuditLevels(Context& c);
    void AuditMap(Context& c);
    void AuditSharedData(Context& c);
    void AuditMenuBackground(Context& c);

    std::string installPath;
    std::string testInstallPath;
    unsigned filesRead = 0;
};

}  // namespace GameTools
