#pragma once

#include <string>
#include <vector>

namespace GameFramework {

// A catalogue text read value by value: each read takes the next non-empty line.
// Integers parse as atoi, floats as atof, texts are the whole line ("//" starts a comment).
class LevelManagerFile {
public:
    LevelManagerFile(const std::string& text, const std::string& path);
    virtual ~LevelManagerFile() = default;

    // Reading past the last value is a FileError.
    std::string ReadText();
    int ReadInt();
    float ReadFloat();
    const std::string& GetPath() const { return path; }

private:
    std::vector<std::string> lines;
    std::size_t next = 0;
    std::string path;
};

}  // namespace GameFramework
