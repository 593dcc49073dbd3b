// Checks the game's data folder through the game's own readers; exits 1 on any problem.
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/content-audit/ContentAudit.h"

int main(int argc, char** argv) {
    std::string install, testInstall;
    bool quiet = false, coverage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that takes a value needs one more argument; when none is left, the test fails
        // and the option falls through to the usage branch, which returns 2.
        if (a == "--install-path" && i + 1 < argc) {
            install = argv[++i];
        } else if (a == "--test-install-path" && i + 1 < argc) {
            testInstall = argv[++i];
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--board-coverage") {
            coverage = true;
        } else {
            std::cerr << "usage: content-audit --install-path DIR [--test-install-path DIR] "
                         "[--quiet] [--board-coverage]\n"
                         "  --board-coverage: how much of the playfield each level's board\n"
                         "    covers at 800 x 600 (slanted view, top view, smallest cell)\n"
                         "  DIR holds the \"Data\" folder (for a build: build/game; the test "
                         "pack: build/test-content)\n";
            return 2;
        }
    }
    // --install-path is the only required option. Exit code 2 marks bad usage, kept apart from 1,
    // which means content problems.
    if (install.empty()) {
        std::cerr << "usage: content-audit --install-path DIR [--test-install-path DIR] "
                     "[--quiet] [--board-coverage]\n";
        return 2;
    }
    // Nothing is played; OpenAL's null device keeps the output free of driver noise.
    setenv("ALSOFT_DRIVERS", "null", 0);
    GameTools::ContentAudit audit(install, testInstall);
    // --board-coverage replaces the audit: Run is never called, and the exit code comes from the
    // coverage minimums alone.
    if (coverage) {
        return audit.ReportBoardCoverage(std::cout) ? 0 : 1;
    }
    // With --quiet no progress stream is passed, but the problems are still printed below.
    const auto problems = audit.Run(quiet ? nullptr : &std::cout);
    for (const auto& p : problems) {
        std::cout << "content-audit: " << p << "\n";
    }
    std::cout << "content-audit: " << audit.GetFilesRead() << " files read, " << problems.size()
              << (problems.size() == 1 ? " problem" : " problems") << "\n";
    return problems.empty() ? 0 : 1;
}
