/*
 * Parses a sectioned text description of glyph sets and fonts into font definitions. The first
 * pass reads line by line: glyph sets are built immediately into a map of code points, so an
 * include can only name a set defined above it, while font sections just store their keys. A
 * second pass checks duplicate names, required and paired keys and the named glyph set. It then
 * turns each font's keys into a FontDefinition with parsed colours and numbers. Errors it detects
 * are thrown as std::invalid_argument prefixed with "fonts line N".
 */
#include "tools/contentlib/FontDescription.h"

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace ContentTools {

namespace {

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) {
        ++a;
    }
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) {
        --b;
    }
    return s.substr(a, b - a);
}

// A valid section name is non-empty and uses only a-z, 0-9 and '_'.
bool IsName(const std::string& s) {
    if (s.empty()) {
        return false;
    }
    for (unsigned char c : s) {
        if (!(std::islower(c) || std::isdigit(c) || c == '_')) {
            return false;
        }
    }
    return true;
}

// At most eight hex digits keeps the value within 32 bits. Signs, spaces and "0x" are refused,
// although stoul alone would accept them.
uint32_t Hex(const std::string& s) {
    if (s.empty() || s.size() > 8 ||
        s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw std::invalid_argument("not a hexadecimal number: " + s);
    }
    return uint32_t(std::stoul(s, nullptr, 16));
}

// Six digits call Colour::Hex with the value alone. Eight digits pass the top six as colour and
// the low byte over 255, so "ff000080" gives 0xff0000 and about 0.502.
Colour ParseColour(const std::string& s) {
    if (s.size() != 6 && s.size() != 8) {
        throw std::invalid_argument("colour is RRGGBB or RRGGBBAA: " + s);
    }
    const uint32_t v = Hex(s);
    if (s.size() == 6) {
        return Colour::Hex(v);
    }
    return Colour::Hex(v >> 8, float(v & 0xFF) / 255.0f);
}

// Rejects trailing text, negative values and, when integer is set, fractions. For example "12"
// passes, while "12px", and "1.5" as an integer, throw. Failures inside stof become the same
// error.
float ParseNumber(const std::string& s, bool integer) {
    size_t used = 0;
    float v = 0;
    try {
        v = std::stof(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != s.size() || v < 0 || (integer && v != float(int(v)))) {
        throw std::invalid_argument(
            std::string(integer ? "not a whole number: " : "not a number: ") + s);
    }
    return v;
}

}  // namespace

std::vector<FontDefinition> FontDescription::Parse(const std::string& text,
                                                   const std::string& fontFolder) {
    // sets maps each glyph set name to its code points and is filled during the first pass.
    // sections keeps every section with its keys and header line for the second pass.
    std::map<std::string, std::set<uint32_t>> sets;
    std::vector<FontDefinition> fonts;
    std::set<std::string> fontNames;
    struct Section {
        bool font = false;
        std::string name;
        std::map<std::string, std::string> keys;
        int line = 0;
    };
    std::vector<Section> sections;

    std::istringstream in(text);
    std::string raw;
    int number = 0;
    auto fail = [&number](const std::string& why) {
        throw std::invalid_argument("fonts line " + std::to_string(number) + ": " + why);
    };
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // A header such as "[font title]" starts a new section. It must be one of the two forms,
        // with nothing after the name.
        if (line.front() == '[') {
            if (line.back() != ']') {
                fail("a section header ends with ']'");
            }
            std::istringstream words(line.substr(1, line.size() - 2));
            std::string kind, name, extra;
            words >> kind >> name;
            if ((kind != "glyphs" && kind != "font") || !IsName(name) || (words >> extra)) {
                fail("expected [glyphs <name>] or [font <name>]");
            }
            sections.push_back({kind == "font", name, {}, number});
            continue;
        }
        const size_t eq = line.find('=');
        // A key line before any header also fails here.
        if (eq == std::string::npos || sections.empty()) {
            fail("expected key = value inside a section");
        }
        const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        auto& s = sections.back();
        static const std::set<std::string> glyphKeys = {"include", "ranges"};
        static const std::set<std::string> fontKeys = {
            "face",    "cell",          "pad",  "glyphs",      "fill",    "fill_bottom",
            "outline", "outline_width", "glow", "glow_radius", "fallback"};
        // Keys are checked against the section's kind, and an empty value is refused for both
        // kinds.
        if (!(s.font ? fontKeys : glyphKeys).count(key) || value.empty()) {
            fail("unknown key or empty value: " + key);
        }
        // Only font keys must be unique. A glyph set may repeat include and ranges, and each
        // repeat adds to the set.
        if (s.font && s.keys.count(key)) {
            fail("key given twice: " + key);
        }
        if (!s.font) {
            // Glyph sets are built as they are read, so includes refer to sets above.
            auto& set = sets[s.name];
            try {
                if (key == "include") {
                    // A set including itself is refused by name, because the line above has just
                    // created its entry.
                    if (!sets.count(value) || value == s.name) {
                        fail("unknown glyph set: " + value);
                    }
                    set.insert(sets[value].begin(), sets[value].end());
                } else {
                    std::istringstream items(value);
                    std::string item;
                    while (items >> item) {
                        // An item is either one hex code or first-last. For example "41-5a" adds
                        // 26 codes and "20" adds one.
                        const size_t dash = item.find('-');
                        const uint32_t first = Hex(item.substr(0, dash));
                        const uint32_t last =
                            dash == std::string::npos ? first : Hex(item.substr(dash + 1));
                        if (last < first || last > 0xFFFF) {
                            fail("bad range: " + item);
                        }
                        for (uint32_t c = first; c <= last; ++c) {
                            set.insert(c);
                        }
                    }
                }
            } catch (const std::invalid_argument& e) {
                // Errors that already carry a line prefix are rethrown as they are, and errors
                // from Hex get the prefix added.
                if (std::string(e.what()).rfind("fonts line", 0) == 0) {
                    throw;
                }
                fail(e.what());
            }
        }
        s.keys[key] = value;
    }

    std::set<std::string> glyphNames;
    for (const auto& s : sections) {
        // The second pass reports each error against the section's header line.
        number = s.line;
        if (!s.font) {
            if (!glyphNames.insert(s.name).second) {
                fail("glyph set defined twice: " + s.name);
            }
            continue;
        }
        if (!fontNames.insert(s.name).second) {
            fail("font defined twice: " + s.name);
        }
        for (const char* required : {"face", "cell", "glyphs", "fill"}) {
            if (!s.keys.count(required)) {
                fail(std::string("font without ") + required);
            }
        }
        // outline and outline_width must appear together or not at all, and the same holds for
        // glow and glow_radius.
        if (s.keys.count("outline") != s.keys.count("outline_width") ||
            s.keys.count("glow") != s.keys.count("glow_radius")) {
            fail("outline and glow need their width and radius");
        }
        if (!sets.count(s.keys.at("glyphs"))) {
            fail("unknown glyph set: " + s.keys.at("glyphs"));
        }
        FontDefinition f;
        f.name = s.name;
        try {
            // face and fallback are joined to the font folder with "/".
            f.style.faceFile = fontFolder + "/" + s.keys.at("face");
            if (s.keys.count("fallback")) {
                f.style.fallbackFile = fontFolder + "/" + s.keys.at("fallback");
            }
            f.style.cellHeight = uint32_t(ParseNumber(s.keys.at("cell"), true));
            if (s.keys.count("pad")) {
                f.style.pad = uint32_t(ParseNumber(s.keys.at("pad"), true));
            }
            f.style.fill = ParseColour(s.keys.at("fill"));
            if (s.keys.count("fill_bottom")) {
                f.style.fillBottom = ParseColour(s.keys.at("fill_bottom"));
            }
            if (s.keys.count("outline")) {
                f.style.outline = ParseColour(s.keys.at("outline"));
                f.style.outlineWidth = ParseNumber(s.keys.at("outline_width"), false);
            }
            if (s.keys.count("glow")) {
                f.style.glow = ParseColour(s.keys.at("glow"));
                f.style.glowRadius = ParseNumber(s.keys.at("glow_radius"), false);
            }
        } catch (const std::invalid_argument& e) {
            // Parse errors from the values are rethrown with this font's header line.
            fail(e.what());
        }
        // The codes come out in ascending order because the set is ordered.
        const auto& set = sets.at(s.keys.at("glyphs"));
        f.codes.assign(set.begin(), set.end());
        fonts.push_back(std::move(f));
    }
    return fonts;
}

}  // namespace ContentTools
