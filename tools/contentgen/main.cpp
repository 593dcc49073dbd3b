// Builds the game's data folder from the sources in content/: runs every registered
// generator, then writes the packs and loose files of the pack plan.
#include <chrono>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/contentgen/DesktopIcons.h"
#include "tools/contentlib/ContentChecker.h"
#include "tools/contentlib/ContentRegistry.h"
#include "tools/contentlib/FontRasteriser.h"

using namespace ContentTools;

namespace {

// Returns 2, the exit code for bad usage, so that the callers can write return Usage().
int Usage() {
    std::cerr << "usage: contentgen --content DIR --data DIR [--test-data DIR] [--fonts DIR] "
                 "[--stamp FILE] [--icons DIR --icon-name NAME] [--verify-determinism]\n"
                 "  the test pack (content below \"test\\\") goes to --test-data, never into "
                 "--data\n";
    return 2;
}

// Reads the whole file in binary mode, so line endings are not changed; a missing or unreadable
// file throws.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The content the tests read and the game does not.
constexpr const char* kTestPrefix = "test\\";

// Sends one tree through the pack plan and prints the total files, the bytes, the loose count and
// each pack's file count. The time is measured from start, so the second call for the test data
// reports the time since generation began, which includes the first write.
void WriteData(const ContentTree& tree, const PackPlan& plan, const std::filesystem::path& data,
               std::chrono::steady_clock::time_point start) {
    const auto summary = DataFolderWriter::Write(tree, plan, data);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    std::cout << "contentgen: " << tree.Files().size() << " files (" << summary.bytes
              << " bytes) in " << ms << " ms to " << data.string() << ": " << summary.looseFiles
              << " loose";
    for (const auto& [pack, count] : summary.packs) {
        std::cout << ", " << pack << " " << count;
    }
    std::cout << "\n";
}

// Runs the generators in the order ContentRegistry::All gives them, and all of them fill one
// shared tree. Any exception is rethrown with the generator's name in front of its message, so a
// failure can be traced to its generator.
ContentTree Generate(const std::filesystem::path& content, const std::string& fonts) {
    ContentTree tree;
    ContentContext ctx{tree, content, fonts};
    for (const auto& [name, generator] : ContentRegistry::All()) {
        try {
            generator(ctx);
        } catch (const std::exception& e) {
            throw std::runtime_error("generator \"" + name + "\": " + e.what());
        }
    }
    return tree;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path content, data, testData, stamp, icons;
    std::string iconName;
    // This default is used unless --fonts overrides it.
    std::string fonts = FontRasteriser::DefaultFontFolder();
    bool verify = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--content" && hasValue) {
            content = argv[++i];
        } else if (a == "--data" && hasValue) {
            data = argv[++i];
        } else if (a == "--test-data" && hasValue) {
            testData = argv[++i];
        } else if (a == "--fonts" && hasValue) {
            fonts = argv[++i];
        } else if (a == "--stamp" && hasValue) {
            stamp = argv[++i];
        } else if (a == "--icons" && hasValue) {
            icons = argv[++i];
        } else if (a == "--icon-name" && hasValue) {
            iconName = argv[++i];
        } else if (a == "--verify-determinism") {
            verify = true;
        } else {
            return Usage();
        }
    }
    // The content folder is always needed, and the data folder may be left out only with
    // --verify-determinism. --icons and --icon-name must come together: --icons alone leaves one
    // value empty and the other set, so the program prints its usage.
    if (content.empty() || (data.empty() && !verify) || icons.empty() != iconName.empty()) {
        return Usage();
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        ContentTree tree = Generate(content, fonts);
        // Checking happens before anything is written, so a problem leaves the data folders
        // untouched.
        const auto problems = ContentChecker::Check(tree);
        if (!problems.empty()) {
            for (const auto& p : problems) {
                std::cerr << "contentgen: " << p << "\n";
            }
            return 1;
        }
        if (verify) {
            // A second full generation must match the first byte for byte. On a difference, each
            // name of the first tree that is missing from the second or differs in it is reported.
            // Names found only in the second tree still fail the comparison but are not listed.
            const ContentTree again = Generate(content, fonts);
            if (again.Files() != tree.Files()) {
                for (const auto& [name, bytes] : tree.Files()) {
                    const auto it = again.Files().find(name);
                    if (it == again.Files().end() || it->second != bytes) {
                        std::cerr << "contentgen: \"" << name << "\" differs between runs\n";
                    }
                }
                return 1;
            }
            std::cout << "contentgen: " << tree.Files().size() << " files, identical in two runs\n";
        }
        if (!data.empty()) {
            // packs.txt is read only when data is written, and the same plan serves both the data
            // and the test data.
            const PackPlan plan = PackPlan::Parse(ReadText(content / "packs.txt"));
            // The test files leave the main tree before it is written, which keeps them out of
            // --data. Without --test-data they are written nowhere.
            const ContentTree testTree = tree.TakePrefix(kTestPrefix);
            WriteData(tree, plan, data, start);
            if (!testData.empty()) {
                WriteData(testTree, plan, testData, start);
            }
        }
        if (!icons.empty()) {
            WriteDesktopIcons(icons, iconName);
        }
        if (!stamp.empty()) {
            // The stamp is written last, after every step before it has succeeded.
            std::ofstream(stamp) << "done\n";
        }
    } catch (const std::exception& e) {
        // Any failure from generation, checking or writing ends the run with exit code 1.
        std::cerr << "contentgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
