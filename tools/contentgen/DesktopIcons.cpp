/*
 * Writes the game's emblem as PNG icons in nine square sizes, from 16 to 512 pixels. Each size
 * goes into its own <n>x<n>/apps folder, which is created when needed, and any older file of the
 * same name is overwritten.
 */
#include "tools/contentgen/DesktopIcons.h"

#include <fstream>
#include <stdexcept>

#include "content/menus/MenuArt.h"
#include "tools/contentlib/ImageWriter.h"

void WriteDesktopIcons(const std::filesystem::path& folder, const std::string& name) {
    // Painted at each size rather than scaled down, so small icons keep sharp edges.
    for (uint32_t size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u, 512u}) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path apps = folder / square / "apps";
        std::filesystem::create_directories(apps);
        const std::vector<uint8_t> bytes = ContentTools::ImageWriter::Png(MenuArt::GameIcon(size));
        std::ofstream out(apps / (name + ".png"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A failed open or write leaves the stream failed, and the throw ends the loop, so the
        // sizes after the failing one are not written.
        if (!out) {
            throw std::runtime_error("cannot write " + (apps / (name + ".png")).string());
        }
    }
}
