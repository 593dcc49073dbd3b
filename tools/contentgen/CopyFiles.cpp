// Hand-written content (texts, tables) kept as files under content/files/ is copied
// into the data folder under the same relative name; text files get CR LF line ends
// whatever the checkout did to them.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "tools/contentlib/ContentRegistry.h"

CONTENT_GENERATOR(files) {
    const auto root = ctx.sourceFolder / "files";
    if (!std::filesystem::exists(root)) {
        return;
    }
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::string name = std::filesystem::relative(path, root).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        const std::string ext = path.extension().string();
        if (ext == ".ini" || ext == ".txt") {
            std::vector<uint8_t> crlf;
            for (size_t i = 0; i < bytes.size(); ++i) {
                if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
                    crlf.push_back('\r');
                }
                crlf.push_back(bytes[i]);
            }
            bytes = std::move(crlf);
        }
        ctx.tree.Add(name, std::move(bytes));
    }
}
