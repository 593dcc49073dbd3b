#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/contentlib/Image.h"
#include "tools/contentlib/ModelWriter.h"
#include "tools/contentlib/ParticleSystemWriter.h"
#include "tools/contentlib/ShaderWriter.h"

namespace ContentTools {

// All generated content in memory, by content name relative to the data folder
// ("ui\fonts\en.ini"). Names are checked as they are added: lower case ASCII, no
// spaces, "\" separators, exactly one "." (the one before the extension), since the
// engine finds a model's shader by replacing everything after the first ".".
class ContentTree {
public:
    // Throws std::invalid_argument on a bad or duplicate name.
    void Add(const std::string& name, std::vector<uint8_t> bytes);
    // "x.mlf" and its sibling "x.srf".
    void AddModel(const std::string& name, const ModelData& model, const ShaderData& shader);
    // "x.psf" and its sibling "x.srf".
    void AddParticleSystem(const std::string& name, const ParticleSystemData& system,
                           const ShaderData& shader);
    // "x.jpg" (RGB) and "x_alpha.jpg" (grey) from an RGBA picture.
    void AddJpegWithAlpha(const std::string& name, const Image& rgba, int quality = 90);

    // Every file below a source folder whose name ends in the extension (all when empty),
    // named prefix + "\" + its relative path; ".ini" and ".txt" get CR LF line ends.
    // Returns the number of files added.
    size_t AddFiles(const std::filesystem::path& folder, const std::string& prefix,
                    const std::string& extension = "");

    bool Contains(const std::string& name) const { return files.count(name) != 0; }
    // Moves the files whose names start with the prefix into a tree of their own.
    ContentTree TakePrefix(const std::string& prefix);
    const std::map<std::string, std::vector<uint8_t>>& Files() const { return files; }

    static void CheckName(const std::string& name);
    // The name with its extension replaced ("a\b.mlf", "srf" -> "a\b.srf").
    static std::string WithExtension(const std::string& name, const std::string& extension);

private:
    std::map<std::string, std::vector<uint8_t>> files;
};

// Which content goes into which archive. Rules are "prefix pack" pairs; the longest
// matching prefix wins; the pack "-" keeps the files loose in the data folder.
class PackPlan {
public:
    void AddRule(const std::string& prefix, const std::string& pack);
    // Reads "prefix pack" lines; "*" is the prefix that matches everything; "#" comments.
    static PackPlan Parse(const std::string& text);
    // The archive for a content name ("-" for loose); throws when no rule matches.
    std::string PackFor(const std::string& name) const;

private:
    std::vector<std::pair<std::string, std::string>> rules;
};

// Writes the game's data folder: every pack of the plan as "<pack>.pak" (entry names
// "data\" + content name) and the loose files below it. The folder is emptied first
// so nothing stale can override packed content.
class DataFolderWriter {
public:
    struct Summary {
        size_t looseFiles = 0;
        std::map<std::string, size_t> packs;  // pack file -> entries
        size_t bytes = 0;
    };
    static Summary Write(const ContentTree& tree, const PackPlan& plan,
                         const std::filesystem::path& dataFolder);
};

}  // namespace ContentTools
