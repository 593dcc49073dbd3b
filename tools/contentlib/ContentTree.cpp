/*
 * Holds generated content in memory under checked names, then sends each file to an archive by a
 * prefix plan and writes the game's data folder. Every add path goes through Add, which checks the
 * name and rejects duplicates. AddFiles imports source files in sorted order and gives text files
 * CR LF line ends. DataFolderWriter::Write empties the target folder, asks PackPlan::PackFor where
 * each file goes, and writes it loose or queues it in a pack. Each pack is built only after all
 * files are queued.
 */
#include "tools/contentlib/ContentTree.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "engine/files/PackWriter.h"
#include "tools/contentlib/ImageWriter.h"

namespace ContentTools {

// The checks run in this order, and the first failure throws: length, no "data\" prefix, allowed
// characters, no empty folder, then exactly one dot in the last component with a non-empty
// extension. "a\b.mlf" passes, but "a.b\c.mlf" fails because a backslash follows the dot.
void ContentTree::CheckName(const std::string& name) {
    auto fail = [&name](const std::string& why) {
        throw std::invalid_argument("content name \"" + name + "\": " + why);
    };
    // The 249-character limit plus the five characters of "data\" makes 254 at most for a pack
    // entry name.
    if (name.empty() || name.size() > 249) {
        fail("1 to 249 characters (the pack adds \"data\\\")");
    }
    if (name.rfind("data\\", 0) == 0) {
        fail("names are relative to the data folder");
    }
    for (unsigned char c : name) {
        if (!(std::islower(c) || std::isdigit(c) || c == '_' || c == '.' || c == '\\')) {
            fail("only a-z, 0-9, '_', '.' and '\\'");
        }
    }
    if (name.front() == '\\' || name.back() == '\\' || name.find("\\\\") != std::string::npos) {
        fail("empty folder name");
    }
    const size_t dot = name.find('.');
    if (dot == std::string::npos || name.find('.', dot + 1) != std::string::npos ||
        name.find('\\', dot) != std::string::npos || dot + 1 == name.size()) {
        fail("exactly one '.', before the extension");
    }
}

std::string ContentTree::WithExtension(const std::string& name, const std::string& extension) {
    // Cuts the name at the first dot. A name without a dot gets "." and the extension appended to
    // the whole name.
    return name.substr(0, name.find('.')) + "." + extension;
}

ContentTree ContentTree::TakePrefix(const std::string& prefix) {
    ContentTree taken;
    // lower_bound lands on the first name not below the prefix, and map order keeps every prefixed
    // name together from there. Extracting through the post-incremented iterator keeps the loop
    // iterator valid. An empty prefix takes every file.
    for (auto it = files.lower_bound(prefix); it != files.end() && it->first.starts_with(prefix);) {
        taken.files.insert(files.extract(it++));
    }
    return taken;
}

void ContentTree::Add(const std::string& name, std::vector<uint8_t> bytes) {
    // The name is checked before insertion, so a bad name never enters the map.
    CheckName(name);
    if (!files.emplace(name, std::move(bytes)).second) {
        throw std::invalid_argument("content name \"" + name + "\" written twice");
    }
}

void ContentTree::AddModel(const std::string& name, const ModelData& model,
                           const ShaderData& shader) {
    // The model is added before its descriptor. If the descriptor name is taken, Add throws but
    // the model has already been added.
    Add(name, ModelWriter::Write(model));
    Add(WithExtension(name, "srf"), ShaderWriter::Write(shader));
}

void ContentTree::AddParticleSystem(const std::string& name, const ParticleSystemData& system,
                                    const ShaderData& shader) {
    Add(name, ParticleSystemWriter::Write(system));
    Add(WithExtension(name, "srf"), ShaderWriter::Write(shader));
}

void ContentTree::AddJpegWithAlpha(const std::string& name, const Image& rgba, int quality) {
    auto pair = ImageWriter::JpegWithAlpha(rgba, quality);
    // The alpha name is built from the part before the first dot: "ui\logo.jpg" gives
    // "ui\logo_alpha.jpg".
    const std::string base = name.substr(0, name.find('.'));
    Add(name, std::move(pair.colour));
    Add(base + "_alpha.jpg", std::move(pair.alpha));
}

size_t ContentTree::AddFiles(const std::filesystem::path& folder, const std::string& prefix,
                             const std::string& extension) {
    if (!std::filesystem::is_directory(folder)) {
        throw std::invalid_argument("no source folder " + folder.string());
    }
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        // This is a plain suffix test, so "ini" without a dot also matches "mini". An empty
        // extension matches every regular file.
        if (entry.is_regular_file() && file.size() >= extension.size() &&
            file.compare(file.size() - extension.size(), extension.size(), extension) == 0) {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());  // the same order on every machine
    for (const auto& path : paths) {
        std::string name = std::filesystem::relative(path, folder).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        if (!prefix.empty()) {
            name = prefix + "\\" + name;
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        const std::string ext = path.extension().string();
        // The extension comparison is case-sensitive, so ".INI" files are copied as they are.
        if (ext == ".ini" || ext == ".txt") {
            // Whatever the checkout did to line ends, the game gets CR LF.
            std::vector<uint8_t> crlf;
            for (size_t i = 0; i < bytes.size(); ++i) {
                // A LF gets a CR before it only when none is there already, so files already in CR
                // LF pass unchanged.
                if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
                    crlf.push_back('\r');
                }
                crlf.push_back(bytes[i]);
            }
            bytes = std::move(crlf);
        }
        Add(name, std::move(bytes));
    }
    // If any name is bad or duplicated, Add throws before this count is returned, and the files
    // added before it stay in the tree.
    return paths.size();
}

void PackPlan::AddRule(const std::string& prefix, const std::string& pack) {
    // The loose marker "-" skips the character check.
    if (pack != "-") {
        for (unsigned char c : pack) {
            if (!(std::islower(c) || std::isdigit(c) || c == '_')) {
                throw std::invalid_argument("pack names use a-z, 0-9 and '_': " + pack);
            }
        }
    }
    // "*" is stored as an empty prefix, which matches every name. When two rules have equal
    // prefixes, the earlier one wins in PackFor.
    rules.emplace_back(prefix == "*" ? "" : prefix, pack);
}

PackPlan PackPlan::Parse(const std::string& text) {
    PackPlan plan;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Everything after "#" is a comment. Blank lines are skipped, and a line with one word or
        // three words throws.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        std::istringstream words(line);
        std::string prefix, pack, extra;
        if (!(words >> prefix)) {
            continue;
        }
        if (!(words >> pack) || (words >> extra)) {
            throw std::invalid_argument("pack plan line needs \"prefix pack\": " + line);
        }
        plan.AddRule(prefix, pack);
    }
    return plan;
}

std::string PackPlan::PackFor(const std::string& name) const {
    const std::pair<std::string, std::string>* best = nullptr;
    for (const auto& rule : rules) {
        // Picks the longest matching prefix. With rules "*" base and "ui" ui, "ui\a.ini" goes to
        // ui and "levels\b.ini" to base.
        if (name.rfind(rule.first, 0) == 0 && (!best || rule.first.size() > best->first.size())) {
            best = &rule;
        }
    }
    if (!best) {
        throw std::invalid_argument("no pack rule for \"" + name + "\"");
    }
    return best->second;
}

namespace {

// Parent folders are created first. The stream state is tested after writing, so a failure to open
// or to write throws.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

DataFolderWriter::Summary DataFolderWriter::Write(const ContentTree& tree, const PackPlan& plan,
                                                  const std::filesystem::path& dataFolder) {
    // The last path component must be "data" in any letter case. A path with a trailing separator
    // has an empty filename and is refused.
    std::string leaf = dataFolder.filename().string();
    std::transform(leaf.begin(), leaf.end(), leaf.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (leaf != "data") {
        // The folder is emptied: refuse anything that is not a data folder.
        throw std::invalid_argument("the data folder must be named Data: " + dataFolder.string());
    }
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder);

    Summary summary;
    // Packs collect entries by name and are built and written in name order only after every file
    // has been placed.
    std::map<std::string, VarnelEngine::PackWriter> packs;
    for (const auto& [name, bytes] : tree.Files()) {
        const std::string pack = plan.PackFor(name);
        // bytes counts the content of every file, loose or packed, not the size of the pack files.
        summary.bytes += bytes.size();
        if (pack == "-") {
            // Loose files get "/" separators so that they land in subfolders of the data folder.
            std::string relative = name;
            std::replace(relative.begin(), relative.end(), '\\', '/');
            WriteFile(dataFolder / relative, bytes);
            ++summary.looseFiles;
        } else {
            packs[pack].Add("data\\" + name, bytes);
        }
    }
    for (const auto& [pack, writer] : packs) {
        WriteFile(dataFolder / (pack + ".pak"), writer.Build());
        summary.packs[pack + ".pak"] = writer.GetEntries().size();
    }
    return summary;
}

}  // namespace ContentTools
