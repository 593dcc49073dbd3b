/*
 * Builds a text file line by line in memory. Each public method first checks its input against the
 * reader's rules and throws std::invalid_argument through Fail on a breach; only then does it
 * append through Line, which ends every line with CR LF. The methods return the writer so calls
 * can chain. Bytes adds the byte-order mark only to its result, so it can be called any number of
 * times.
 */
#include "tools/contentlib/TextFileWriter.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace ContentTools {

namespace {

// The message repeats the offending text in quotes, so the bad entry can be found among the calls
// that built the file.
void Fail(const std::string& why, std::string_view text) {
    throw std::invalid_argument("text file: " + why + ": \"" + std::string(text) + "\"");
}

// Shared by values, word lines and keys. A line break would split one value over two lines, and
// "//" would cut the value short when it is read.
void CheckLine(std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        Fail("a value spans exactly one line", text);
    }
    if (text.find("//") != std::string_view::npos) {
        Fail("\"//\" starts a comment", text);
    }
}

}  // namespace

TextFileWriter::TextFileWriter(Mode m, bool utf8Bom) : mode(m), bom(utf8Bom) {}

void TextFileWriter::Line(std::string_view text) {
    content.append(text);
    content.append("\r\n");
}

TextFileWriter& TextFileWriter::Value(std::string_view text) {
    CheckLine(text);
    // Leading or trailing white space is refused in both modes. In Words mode, inner white space
    // is refused as well, since "a b" would read back as two values.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) ||
        std::isspace(static_cast<unsigned char>(text.back()))) {
        Fail("a value line is not empty and has no surrounding spaces", text);
    }
    if (mode == Mode::Words) {
        for (unsigned char c : text) {
            if (std::isspace(c)) {
                Fail("a word has no white space", text);
            }
        }
    }
    Line(text);
    return *this;
}

// Numbers go through the text overload, so they get the same checks. For example, -3 becomes "-3".
TextFileWriter& TextFileWriter::Value(int64_t number) {
    return Value(std::to_string(number));
}

TextFileWriter& TextFileWriter::Value(float number) {
    return Value(FormatFloat(number));
}

// Each word is checked on its own before joining, so "a b" given as one word fails instead of
// reading back as two. An empty vector writes an empty line.
TextFileWriter& TextFileWriter::Words(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& w : words) {
        if (w.empty()) {
            Fail("an empty word", w);
        }
        for (unsigned char c : w) {
            if (std::isspace(c)) {
                Fail("a word has no white space", w);
            }
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += w;
    }
    // White space inside the words has already been refused, so this check adds only the "//" test
    // on the joined line.
    CheckLine(line);
    Line(line);
    return *this;
}

TextFileWriter& TextFileWriter::Comment(std::string_view text) {
    if (mode == Mode::Words) {
        // A word read where "//" starts is empty and may be taken for a value.
        Fail("no comments in word-mode files", text);
    }
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        Fail("a comment spans one line", text);
    }
    Line("// " + std::string(text));
    return *this;
}

TextFileWriter& TextFileWriter::Blank() {
    Line("");
    return *this;
}

TextFileWriter& TextFileWriter::Key(std::string_view key, std::string_view text) {
    if (key.find_first_of("[]") != std::string_view::npos) {
        Fail("a key has no brackets", key);
    }
    CheckLine(key);
    CheckLine(text);
    // The text counts as empty when every character is white space, so " " fails just like "".
    bool empty = true;
    for (unsigned char c : text) {
        empty = empty && std::isspace(c);
    }
    if (empty) {
        // The reader would take the next key line as this key's text.
        Fail("a text is not empty", text);
    }
    content.append("[").append(key).append("]\r\n");
    Line(text);
    return *this;
}

std::vector<uint8_t> TextFileWriter::Bytes() const {
    const std::string text = (bom ? std::string("\xEF\xBB\xBF") : std::string()) + content;
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string TextFileWriter::FormatFloat(float number) {
    char buffer[32];
    // With no format argument, std::to_chars gives the shortest round-trip form. The 32-byte
    // buffer is larger than any float written this way needs.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, r.ptr);
}

}  // namespace ContentTools
