/*
 * Scans a finished ContentTree for malformed files and broken cross-file references, and returns
 * them as text lines. Check builds one Checker over the tree. Run visits every file in name order
 * for header, sibling-descriptor, texture and font-table checks. Catalogue then walks from
 * levels\stages_info.ini down to stages, boards, cameras, environments and models, and compares
 * the map's mark count with the level total. Problems are collected without duplicates, in the
 * order found. Number errors in font tables become a problem line instead of escaping.
 */
#include "tools/contentlib/ContentChecker.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

namespace ContentTools {

namespace {

using Bytes = std::vector<uint8_t>;

// Reads four bytes little-endian starting at offset at. It does no bounds check of its own.
uint32_t U32At(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}

// Returns everything after the first dot. A name without a dot returns whole, because npos + 1
// wraps to 0.
std::string Extension(const std::string& name) {
    return name.substr(name.find('.') + 1);
}

// Returns the part before the last backslash, for example "a\b\c.srf" gives "a\b". A top-level
// name gives an empty string.
std::string Folder(const std::string& name) {
    const size_t slash = name.rfind('\\');
    return slash == std::string::npos ? "" : name.substr(0, slash);
}

// Non-empty lines without the "//" comment, as the catalogue readers take values.
std::vector<std::string> Values(const Bytes& b) {
    // A leading UTF-8 byte order mark is dropped; otherwise atoi would read the first value as 0.
    std::string text(b.begin(), b.end());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text.erase(0, 3);
    }
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // CR LF files leave a trailing CR on each line, which would otherwise end up inside names
        // and values.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Only the text after "//" is cut and spaces are kept, so " 5 // x" gives " 5 ". A line of
        // only spaces still counts as a value.
        const size_t comment = line.find("//");
        if (comment != std::string::npos) {
            line.resize(comment);
        }
        if (!line.empty()) {
            out.push_back(line);
        }
    }
    return out;
}

// Splits the whole file into whitespace-separated words, with no comment or BOM handling.
std::vector<std::string> Words(const Bytes& b) {
    std::vector<std::string> out;
    std::istringstream in(std::string(b.begin(), b.end()));
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

// Holds the tree by reference, so the tree must outlive the Checker. problems grows as the checks
// run.
struct Checker {
    const ContentTree& tree;
    std::vector<std::string> problems;

    // Lines are compared exactly, so the same missing file reported from two different files stays
    // as two lines.
    void Problem(const std::string& name, const std::string& what) {
        // Levels sharing a board would repeat its problems.
        const std::string line = name + ": " + what;
        if (std::find(problems.begin(), problems.end(), line) == problems.end()) {
            problems.push_back(line);
        }
    }
    // Returns nullptr when the tree lacks the name; otherwise returns a pointer into the tree's
    // own map.
    const Bytes* Find(const std::string& name) const {
        const auto it = tree.Files().find(name);
        return it == tree.Files().end() ? nullptr : &it->second;
    }
    // The problem is reported against the referring file, not the missing one.
    void Need(const std::string& from, const std::string& name, const std::string& role) {
        if (!Find(name)) {
            Problem(from, role + " \"" + name + "\" is missing");
        }
    }

    void Header(const std::string& name, const Bytes& b) {
        // Expected magic and format version for each extension. Files with other extensions get no
        // header check.
        static const std::map<std::string, std::pair<const char*, uint32_t>> formats = {
            {"mlf", {"VEMLF", 201}}, {"srf", {"VESRF", 211}}, {"psf", {"VEPSF", 204}},
            {"fnt", {"VEFNT", 201}}, {"blf", {"PHBLF", 103}}, {"gmf", {"PHGMF", 100}}};
        const auto it = formats.find(Extension(name));
        if (it == formats.end()) {
            return;
        }
        // The header holds the total size as a u32 at 0, five magic bytes at 4 and the version at
        // 9, so it is at least 13 bytes. For example, a stored size of 100 on a 99-byte file is a
        // bad header.
        if (b.size() < 13 || U32At(b, 0) != b.size() ||
            std::memcmp(b.data() + 4, it->second.first, 5) != 0) {
            Problem(name, "bad header");
        } else if (U32At(b, 9) != it->second.second &&
                   !(Extension(name) == "psf" && U32At(b, 9) == 203)) {
            Problem(name, "format version " + std::to_string(U32At(b, 9)));
        }
    }

    // Texture names inside a descriptor: without "\" relative to its folder.
    std::string Resolve(const std::string& srf, const std::string& texture) const {
        // With srf "fx\a.srf" and texture "b.jpg" the result is "fx\b.jpg". A top-level srf leaves
        // the texture name unchanged.
        if (texture.find('\\') != std::string::npos) {
            return texture;
        }
        const std::string folder = Folder(srf);
        return folder.empty() ? texture : folder + "\\" + texture;
    }

    // The names of frame i of a sequence: the last digits before the extension replaced.
    static std::string FrameName(const std::string& name, uint32_t frame, uint32_t count) {
        // The frame number is padded to the width of count. For "fire00.jpg" with frame 7 of 12,
        // digits is 2 and the result is "fire07.jpg". A name whose dot comes too early is returned
        // unchanged.
        const size_t digits = std::to_string(count).size();
        const size_t dot = name.find('.');
        if (dot == std::string::npos || dot < digits) {
            return name;
        }
        std::string number = std::to_string(frame);
        number.insert(0, digits - number.size(), '0');
        return name.substr(0, dot - digits) + number + name.substr(dot);
    }

    void Descriptor(const std::string& name, const Bytes& b) {
        // The stage count sits after the 13-byte header plus fixed fields of 4, 64, 4, 4 and 8
        // bytes, which is offset 97. Shorter files are skipped silently.
        size_t at = 13 + 4 + 64 + 4 + 4 + 8;
        if (b.size() < at + 4) {
            return;
        }
        const uint32_t stages = U32At(b, at);
        at += 4;
        // Reads one length byte and keeps the next length - 1 bytes, cut at the first NUL. at
        // still advances past all length bytes, even when the file ends early.
        auto text = [&b, &at]() {
            std::string s;
            if (at < b.size()) {
                const size_t length = b[at];
                for (size_t i = 1; i < length && at + i < b.size(); ++i) {
                    s += char(b[at + i]);
                }
                at += 1 + length;
            }
            return s.substr(0, s.find('\0'));
        };
        // Each stage holds flags and kind, then a frame count and four more bytes for any nonzero
        // kind, eight more for kind 1, two strings and 24 fixed bytes. The loop stops once fewer
        // than eight bytes remain.
        for (uint32_t s = 0; s < stages && at + 8 <= b.size(); ++s) {
            const uint32_t flags = U32At(b, at), kind = U32At(b, at + 4);
            at += 8;
            uint32_t frames = 1;
            if (kind != 0) {
                frames = U32At(b, at);
                at += 8;
            }
            if (kind == 1) {
                at += 8;
            }
            const std::string colour = text(), opacity = text();
            at += 24;
            if (flags & 4) {
                continue;  // the stage loads no texture
            }
            // Kinds 2 and 4 number the colour texture per frame, and kinds 3 and 4 number the
            // opacity texture. Kinds 0 and 1 check one texture each.
            const bool colourSequence = kind == 2 || kind == 4;
            const bool opacitySequence = kind == 3 || kind == 4;
            for (uint32_t f = 0; f < (kind >= 2 ? frames : 1); ++f) {
                Need(name, Resolve(name, colourSequence ? FrameName(colour, f, frames) : colour),
                     "texture");
                // An empty opacity name means the stage has no opacity texture to check.
                if (!opacity.empty()) {
                    Need(name,
                         Resolve(name, opacitySequence ? FrameName(opacity, f, frames) : opacity),
                         "opacity texture");
                }
            }
        }
    }

    // The table holds a font count, a console font index, then count entries of eight words. Each
    // entry's first three words are the font, its texture and its alpha texture or "32bit". With
    // count 2 the file must hold exactly 18 words.
    void FontTable(const std::string& name, const Bytes& b) {
        const auto w = Words(b);
        if (w.size() < 2) {
            Problem(name, "no font count");
            return;
        }
        // stoul throws on text that is not a number; Run turns that into a problem line.
        const size_t count = std::stoul(w[0]);
        if (w.size() != 2 + 8 * count) {
            Problem(name, "expected " + std::to_string(count) + " entries of 8 words");
            return;
        }
        // The second word is a zero-based index into the entries.
        if (std::stoul(w[1]) >= count) {
            Problem(name, "the console font is not in the table");
        }
        for (size_t i = 0; i < count; ++i) {
            const auto* e = &w[2 + 8 * i];
            Need(name, e[0], "font");
            Need(name, e[1], "font texture");
            if (e[2] != "32bit") {
                Need(name, e[2], "font alpha texture");
            }
        }
    }

    void Catalogue() {
        // stages_info.ini gives the stage count. Each stageN.ini gives a level count, then board,
        // colour count, environment and energy factor for each level.
        const Bytes* info = Find("levels\\stages_info.ini");
        if (!info) {
            return;  // nothing to check before the catalogue exists
        }
        const auto stages = Values(*info);
        // atoi yields 0 for an empty or non-numeric first value, which is reported as no stage.
        const int s = stages.empty() ? 0 : std::atoi(stages[0].c_str());
        if (s < 1) {
            Problem("levels\\stages_info.ini", "no stage");
        }
        size_t total = 0;
        for (int n = 0; n < s; ++n) {
            const std::string file = "levels\\stage" + std::to_string(n) + ".ini";
            const Bytes* stage = Find(file);
            if (!stage) {
                Problem(file, "missing");
                continue;
            }
            const auto v = Values(*stage);
            const int levels = v.empty() ? 0 : std::atoi(v[0].c_str());
            // With 3 levels the file must hold exactly 13 values. A stage that fails this is
            // skipped, and its levels don't count towards the total.
            if (levels < 1 || v.size() != size_t(1 + 4 * levels)) {
                Problem(file, "expected a level count and four values per level");
                continue;
            }
            total += size_t(levels);
            for (int l = 0; l < levels; ++l) {
                const std::string& board = v[1 + 4 * l];
                const int colours = std::atoi(v[2 + 4 * l].c_str());
                const std::string& environment = v[3 + 4 * l];
                const double energy = std::atof(v[4 + 4 * l].c_str());
                Need(file, "boards\\" + board + ".blf", "board");
                Need(file, "boards\\" + board + ".ini", "board weight");
                Need(file, "boards\\" + board + "_camera.ini", "camera");
                if (colours < 1 || colours > 5) {
                    Problem(file, "colour count " + v[2 + 4 * l] + " outside 1..5");
                }
                if (!(energy > 0)) {
                    Problem(file, "energy factor must be positive");
                }
                // The weight is checked only when the file exists, because Need above already
                // reported a missing one.
                if (const Bytes* weight = Find("boards\\" + board + ".ini")) {
                    const auto w = Values(*weight);
                    if (w.empty() || std::atoi(w[0].c_str()) < 1) {
                        Problem("boards\\" + board + ".ini", "progress weight below 1");
                    }
                }
                Environment(file, environment);
            }
        }
        // The mark count is the u32 right after the 13-byte header, and it may equal the level
        // total or exceed it by one. With 12 levels, 12 or 13 marks pass.
        if (const Bytes* map = Find("ui\\menus\\map\\map.gmf"); map && map->size() >= 17) {
            const uint32_t marks = U32At(*map, 13);
            if (marks != total && marks != total + 1) {
                Problem("ui\\menus\\map\\map.gmf",
                        std::to_string(marks) + " marks for " + std::to_string(total) + " levels");
            }
        }
    }

    void Environment(const std::string& from, const std::string& environment) {
        const std::string file = "environments\\" + environment + "\\environment.ini";
        const Bytes* env = Find(file);
        if (!env) {
            Need(from, file, "environment");
            return;
        }
        const auto v = Values(*env);
        // An empty file gives -1 so that it fails the count check. A file holding just "0" passes
        // with no models.
        const int models = v.empty() ? -1 : std::atoi(v[0].c_str());
        if (models < 0 || v.size() != size_t(1 + 4 * models)) {
            Problem(file, "expected a model count and four values per model");
            return;
        }
        // The first of each model's four values names its model file.
        for (int m = 0; m < models; ++m) {
            Need(file, "environments\\" + environment + "\\models\\" + v[1 + 4 * m] + ".mlf",
                 "model");
        }
    }

    void Run() {
        // Files are visited in the tree's name order, and catalogue problems come last.
        for (const auto& [name, bytes] : tree.Files()) {
            Header(name, bytes);
            const std::string ext = Extension(name);
            if (ext == "mlf" || ext == "psf") {
                // Every model and particle system needs a descriptor with the same name and the
                // srf extension.
                Need(name, ContentTree::WithExtension(name, "srf"), "descriptor");
            }
            if (ext == "srf") {
                Descriptor(name, bytes);
            }
            if (name.rfind("ui\\fonts\\", 0) == 0 && ext == "ini") {
                try {
                    FontTable(name, bytes);
                } catch (const std::exception&) {
                    Problem(name, "counts are not numbers");
                }
            }
        }
        Catalogue();
    }
};

}  // namespace

// A fresh Checker is built on each call, so Check keeps no state between calls.
std::vector<std::string> ContentChecker::Check(const ContentTree& tree) {
    Checker c{tree, {}};
    c.Run();
    return c.problems;
}

}  // namespace ContentTools
