#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace VarnelEngine {

class FileManager;
class MessageManager;

// A picture in memory. Rows are stored bottom-up (row 0 is the bottom row), pixels as
// R, G, B(, A) at 24 and 32 bits, one grey or opacity byte at 8 bits, without row padding.
class Image {
public:
    // Readers refuse anything larger: a damaged header must not ask for gigabytes.
    static constexpr unsigned kMaxSide = 16384;
    static constexpr std::uint64_t kMaxBytes = 256ull * 1024 * 1024;

    Image() = default;
    explicit Image(MessageManager* log) : log(log) {}
    virtual ~Image() = default;

    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    Image(Image&&) = default;
    Image& operator=(Image&&) = default;

    // Drops the old buffer and allocates a new one (contents zeroed). False (and empty) for a
    // zero or oversized extent or a depth other than 8, 24 or 32.
    bool Create(unsigned width, unsigned height, MessageManager* log, unsigned depth);
    void CopyFrom(const Image& source);
    void Clear();
    // 64 x 64, 24-bit: yellow and black 8 x 8 squares.
    void MakeDefault(MessageManager* log);

    void ConvertDepth(unsigned newDepth);
    void ConvertDepth(unsigned newDepth, Image& target) const;
    void SwapRedBlue();
    void FlipVertical();
    // Top-down rows of R, G, B, A, as the system's icons and cursors take them; grey
    // pictures become grey, pictures without alpha opaque.
    std::vector<std::uint8_t> ToTopDownRgba() const;
    // mode 3: 2 x 2 box halving; any other mode: bilinear in 8.8 fixed point.
    static void Resize(Image& target, const Image& source, unsigned width, unsigned height,
                       int mode);
    void ResizeInPlace(unsigned width, unsigned height, int mode = 1);
    void Fill(const Color& color) { Fill(color.r, color.g, color.b, color.a); }
    void Fill(float r, float g, float b, float a);
    // Copies this picture into target with its bottom-left corner at (x, y), clipped.
    void BlitTo(Image& target, int x, int y) const;
    // Makes this picture 32-bit and takes its alpha from the opacity picture.
    void ApplyOpacity(const Image& opacity);

    // Reads a BMP, TGA or JPEG file through the file manager (the name is used as given).
    // Failures are logged and leave the image empty.
    bool Load(FileManager& fileManager, const std::string& name, MessageManager* log);
    // Writes the format the extension selects, below the file manager's root folder unless
    // the name is absolute; missing folders are created.
    bool Save(const std::string& name, FileManager& fileManager) const;

    // Decodes a BMP, TGA or JPEG held in memory; the type comes from the name's extension.
    // Failures are logged and leave the image empty.
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size, const std::string& name,
                        MessageManager* log);
    // Encodes into the format the name's extension selects.
    bool SaveToMemory(const std::string& name, std::vector<std::uint8_t>& out) const;

    bool IsEmpty() const { return pixels.empty(); }
    unsigned GetWidth() const { return width; }
    unsigned GetHeight() const { return height; }
    unsigned GetDepth() const { return depth; }
    unsigned GetBytesPerPixel() const { return depth / 8; }
    std::uint8_t* GetPixels() { return pixels.data(); }
    const std::uint8_t* GetPixels() const { return pixels.data(); }
    std::size_t GetByteCount() const { return pixels.size(); }
    std::uint8_t* PixelAt(unsigned x, unsigned y) {
        return pixels.data() + (std::size_t(y) * width + x) * (depth / 8);
    }
    const std::uint8_t* PixelAt(unsigned x, unsigned y) const {
        return pixels.data() + (std::size_t(y) * width + x) * (depth / 8);
    }
    MessageManager* GetLog() const { return log; }

    // "bmp", "tga", "jpg", ... : the text after the last "." in lower case.
    static std::string ExtensionOf(const std::string& name);

    void ReadBMP(const std::uint8_t* data, std::size_t size, const std::string& name);
    void ReadTGA(const std::uint8_t* data, std::size_t size, const std::string& name);
    void ReadJPEG(const std::uint8_t* data, std::size_t size, const std::string& name);
    void WriteBMP(std::vector<std::uint8_t>& out) const;
    void WriteTGA(std::vector<std::uint8_t>& out) const;
    bool WriteJPEG(std::vector<std::uint8_t>& out) const;

private:
    void LogError(const std::string& text) const;

    MessageManager* log = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    unsigned depth = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace VarnelEngine
