/*
 * Makes a uniquely named folder under the system temporary folder and removes it, with everything
 * in it, when the object is destroyed; the helpers build paths inside it and write, read or check
 * files there.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder below the system's temporary folder, removed with the fixture.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dewdrop_XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern is copied into a writable,
        // NUL-terminated buffer.
        path = ::mkdtemp(buffer.data());
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path file(path + "/" + name);
        // Creating the parent folders first lets names such as a/b.txt be written.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path + "/" + name, std::ios::binary);
        // Returns the whole file as raw bytes; a missing file gives an empty string.
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(path + "/" + name); }

    std::string path;
};
