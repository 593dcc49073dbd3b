#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ContentTools {

// Text files the way the game's textual reader wants them: CR LF line ends, one value
// per line, no trailing spaces and no "//" on value lines (the reader would keep the
// space before a comment, and cuts every line at "//").
class TextFileWriter {
public:
    enum class Mode {
        Lines,  // values read as whole lines (catalogues, camera files)
        Words,  // values read as words (font tables, background lists): no comments
    };

    // utf8Bom: language texts are UTF-8 with a byte-order mark; structural files ASCII.
    explicit TextFileWriter(Mode mode = Mode::Lines, bool utf8Bom = false);

    TextFileWriter& Value(std::string_view text);
    TextFileWriter& Value(int64_t number);
    TextFileWriter& Value(float number);
    // Several words on one line, one space apart.
    TextFileWriter& Words(const std::vector<std::string>& words);
    TextFileWriter& Comment(std::string_view text);
    TextFileWriter& Blank();
    // A "[KEY]" line and its one-line text (language files).
    TextFileWriter& Key(std::string_view key, std::string_view text);

    std::vector<uint8_t> Bytes() const;

    // Shortest text that reads back as the same float ("0.76", "25", "-1.5").
    static std::string FormatFloat(float number);

private:
    void Line(std::string_view text);

    Mode mode;
    bool bom;
    std::string content;
};

}  // namespace ContentTools
