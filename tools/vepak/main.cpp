// vepak: builds, lists and extracts the game's "VEPAK" archives.
//
//   vepak create <archive> <folder> [<install root>]
//       packs every file below <folder>; entry names are the paths relative to the install
//       root (default: the folder's parent), lower case with "\" separators, so packing
//       <root>/Data gives names such as data\ui\fonts\en.ini
//   vepak list <archive>
//   vepak extract <archive> <entry name> <output file>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/files/PackFile.h"
#include "engine/files/PackWriter.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"

using namespace VarnelEngine;
namespace fs = std::filesystem;

namespace {
// Shown for any command line that matches none of the three forms. Exit code 2 keeps it apart from
// run failures, which return 1.
int Usage() {
    std::cerr << "usage: vepak create <archive> <folder> [<install root>]\n"
                 "       vepak list <archive>\n"
                 "       vepak extract <archive> <entry name> <output file>\n";
    return 2;
}

// Returns the opened archive, or nullptr after printing the log's frame messages and a closing
// line.
std::unique_ptr<PackFile> Open(const std::string& archive, MessageManager& log) {
    try {
        return std::make_unique<PackFile>(fs::absolute(archive).string(), &log);
    } catch (const class VarnelEngine::Error&) {
        // the reason is in the log's messages
    }
    // Printed only after the constructor threw, since a successful open returns above.
    for (const auto& record : log.GetFrameMessages()) {
        std::cerr << record.text;
    }
    std::cerr << "\nvepak: cannot read " << archive << "\n";
    return nullptr;
}

int Create(const std::string& archive, const std::string& folder, const std::string& rootArg) {
    fs::path dir = fs::absolute(folder).lexically_normal();
    if (!fs::is_directory(dir)) {
        std::cerr << "vepak: " << folder << " is not a folder\n";
        return 1;
    }
    // A trailing separator leaves an empty filename, so step up; otherwise the default root would
    // be the folder itself rather than its parent.
    if (dir.has_filename() == false) {
        dir = dir.parent_path();
    }
    fs::path root = rootArg.empty() ? dir.parent_path() : fs::absolute(rootArg).lexically_normal();
    std::string prefix = dir.lexically_relative(root).generic_string();
    if (prefix == ".") {
        prefix.clear();
    }
    // A relative path that starts with .. means the folder lies outside root.
    if (prefix.rfind("..", 0) == 0) {
        std::cerr << "vepak: " << folder << " is not below " << root << "\n";
        return 1;
    }
    // Entry names use backslash separators whatever the platform uses.
    for (char& c : prefix) {
        if (c == '/') {
            c = '\\';
        }
    }
    try {
        PackWriter writer;
        // AddFolder's count is printed on success. A false Save or any std::exception ends with
        // exit 1.
        int count = writer.AddFolder(dir.string(), prefix);
        if (!writer.Save(archive)) {
            std::cerr << "vepak: cannot write " << archive << "\n";
            return 1;
        }
        std::cout << archive << ": " << count << " files\n";
    } catch (const std::exception& error) {
        std::cerr << "vepak: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

int List(const std::string& archive) {
    MessageManager log("", "", "vepak", false, false);
    auto pack = Open(archive, log);
    if (!pack) {
        return 1;
    }
    // One line per entry: its size, a tab, then its name.
    for (const auto& [name, extent] : pack->GetEntries()) {
        std::cout << extent.size << "\t" << name << "\n";
    }
    return 0;
}

int Extract(const std::string& archive, const std::string& name, const std::string& output) {
    MessageManager log("", "", "vepak", false, false);
    auto pack = Open(archive, log);
    if (!pack) {
        return 1;
    }
    try {
        int size = 0;
        // A false result means no such entry, and no output file is created.
        if (!pack->GetSize(name, size)) {
            std::cerr << "vepak: no entry " << name << "\n";
            return 1;
        }
        // The buffer is sized from the entry, so Read fills it in one call.
        std::vector<char> bytes(static_cast<std::size_t>(size));
        pack->Read(name, bytes.data());
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Checked after the write, so failing to open the output or to write to it both end here.
        if (!out) {
            std::cerr << "vepak: cannot write " << output << "\n";
            return 1;
        }
    } catch (const FileError& error) {
        std::cerr << "vepak: " << error.text << "\n";
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Commands are matched on exact argument counts: create takes two or three, list one and
    // extract three.
    if (args.size() >= 3 && args.size() <= 4 && args[0] == "create") {
        return Create(args[1], args[2], args.size() == 4 ? args[3] : "");
    }
    if (args.size() == 2 && args[0] == "list") {
        return List(args[1]);
    }
    if (args.size() == 4 && args[0] == "extract") {
        return Extract(args[1], args[2], args[3]);
    }
    return Usage();
}
