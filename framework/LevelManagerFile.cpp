/*
 * Splits a catalogue text into its non-empty lines, with "//" comments removed, and hands them out
 * one per read.
 */
#include "framework/LevelManagerFile.h"

#include <cstdlib>

#include "engine/kernel/Error.h"

namespace GameFramework {

LevelManagerFile::LevelManagerFile(const std::string& text, const std::string& path) : path(path) {
    // A leading UTF-8 byte-order mark is skipped.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Using <= picks up a last line that has no line break; "\r\n" leaves an empty piece, which is
    // dropped.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        std::size_t comment = line.find("//");
        if (comment != std::string::npos)
            line.erase(comment);
        // Lines holding only spaces are kept and count as values.
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
}

std::string LevelManagerFile::ReadText() {
    if (next >= lines.size()) {
        throw VarnelEngine::FileError("Failed to read a value from \"" + path + "\" file");
    }
    return lines[next++];
}

int LevelManagerFile::ReadInt() {
    // Text that is not a number reads as 0.
    return std::atoi(ReadText().c_str());
}

float LevelManagerFile::ReadFloat() {
    return static_cast<float>(std::atof(ReadText().c_str()));
}

}  // namespace GameFramework
