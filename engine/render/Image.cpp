/*
 * Decodes BMP, TGA and JPEG pictures from memory or through the file manager into a flat pixel
 * buffer of 8, 24 or 32 bits per pixel, with bytes in R, G, B(, A) order and row 0 at the bottom.
 * Every reader works through a bounds-checked cursor that throws FileError. LoadFromMemory turns
 * that error into a cleared image, a logged message and false. The image can then be converted
 * between depths, resized, filled, blitted and masked. The writers rebuild each format's byte
 * order and row order from that same layout.
 */
#include "engine/render/Image.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/StringUtils.h"

namespace VarnelEngine {

namespace {

std::string IncorrectFormat(const std::string& name) {
    return "Incorrect \"" + name + "\" file format";
}

std::string UnsupportedFormat(const std::string& name) {
    return "Unsupported \"" + name + "\" file format";
}

// Bounds-checked little-endian reads over an encoded picture held in memory. A read past
// the end fails the way a short file read does.
class ByteCursor {
public:
    // The cursor keeps a reference to name, so the string must outlive the cursor.
    ByteCursor(const std::uint8_t* data, std::size_t size, const std::string& name)
        : data(data), size(size), name(name) {}

    void Read(void* target, std::size_t count) {
        Require(count);
        std::memcpy(target, data + position, count);
        position += count;
    }
    const std::uint8_t* Take(std::size_t count) {
        Require(count);
        const std::uint8_t* at = data + position;
        position += count;
        return at;
    }
    std::uint8_t U8() { return *Take(1); }
    std::uint16_t U16() {
        const std::uint8_t* p = Take(2);
        // Little-endian: the bytes 0x34, 0x12 give 0x1234.
        return std::uint16_t(p[0] | (p[1] << 8));
    }
    std::uint32_t U32() {
        const std::uint8_t* p = Take(4);
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
               (std::uint32_t(p[3]) << 24);
    }
    void Skip(std::size_t count) { Take(count); }
    void SeekTo(std::uint64_t offset) {
        // Seeking exactly to the end is allowed; the next read then fails.
        if (offset > size) {
            throw FileError("Failed to read " + std::to_string(offset - position) +
                            " bytes from \"" + name + "\" file");
        }
        position = std::size_t(offset);
    }
    std::size_t Remaining() const { return size - position; }

private:
    void Require(std::size_t count) const {
        // Comparing against size - position cannot overflow the way position + count could with a
        // huge count.
        if (count > size - position) {
            throw FileError("Failed to read " + std::to_string(count) + " bytes from \"" + name +
                            "\" file");
        }
    }

    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    const std::string& name;
};

void PutU16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(std::uint8_t(value >> (8 * i)));
    }
}

// The product is taken in 64 bits, so width × height × bytes per pixel cannot wrap before it is
// compared with kMaxBytes.
bool ExtentFits(std::uint64_t width, std::uint64_t height, unsigned depth) {
    return width >= 1 && height >= 1 && width <= Image::kMaxSide && height <= Image::kMaxSide &&
           width * height * (depth / 8) <= Image::kMaxBytes;
}

std::uint8_t GreyOf(float r, float g, float b) {
    // The weights sum to 1, so a grey input keeps its value. Pure red 255 gives 0.222 × 255 =
    // 56.6, which truncates to 56.
    return std::uint8_t(0.222f * r + 0.707f * g + 0.071f * b);
}

std::uint8_t ToByte(float component) {
    // Truncates rather than rounds: 0.5 gives 127, and values outside 0..1 are clamped first.
    return std::uint8_t(std::clamp(component, 0.0f, 1.0f) * 255.0f);
}

// libjpeg reports fatal errors through error_exit, which must not return; ours jumps
// back to the caller instead of ending the process. Warnings (truncated or damaged data)
// are remembered so that the picture is refused.
struct JpegContext {
    // error must stay the first member, because the handlers cast libjpeg's jpeg_error_mgr pointer
    // back to the whole context.
    jpeg_error_mgr error;
    std::jmp_buf jump;
    bool warned = false;
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
};

void JpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegContext*>(info->err)->jump, 1);
}

void JpegEmitMessage(j_common_ptr info, int level) {
    // libjpeg passes a negative level for warnings; trace messages (level 0 and up) are ignored.
    if (level < 0) {
        reinterpret_cast<JpegContext*>(info->err)->warned = true;
    }
}

// Suppresses libjpeg's default printing of messages.
void JpegOutputMessage(j_common_ptr) {}

void InstallJpegErrors(JpegContext& context) {
    jpeg_std_error(&context.error);
    context.error.error_exit = JpegErrorExit;
    context.error.emit_message = JpegEmitMessage;
    context.error.output_message = JpegOutputMessage;
}

// Fills image with the decoded rows in decoding order (top row first).
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image& image, MessageManager* log) {
    // Context and decompressor live on the heap. Their fields change after setjmp, and local
    // variables changed that way have indeterminate values after longjmp.
    auto context = std::make_unique<JpegContext>();
    auto info = std::make_unique<jpeg_decompress_struct>();
    InstallJpegErrors(*context);
    info->err = &context->error;
    if (setjmp(context->jump)) {
        jpeg_destroy_decompress(info.get());
        return false;
    }
    jpeg_create_decompress(info.get());
    jpeg_mem_src(info.get(), data, static_cast<unsigned long>(size));
    jpeg_read_header(info.get(), TRUE);
    if (info->jpeg_color_space == JCS_GRAYSCALE) {
        info->out_color_space = JCS_GRAYSCALE;
    } else if (info->jpeg_color_space == JCS_YCbCr || info->jpeg_color_space == JCS_RGB) {
        info->out_color_space = JCS_RGB;
    } else {
        jpeg_destroy_decompress(info.get());
        return false;
    }
    unsigned components = info->out_color_space == JCS_GRAYSCALE ? 1 : 3;
    // The size is checked from the header, before jpeg_start_decompress and image.Create allocate
    // anything.
    if (!ExtentFits(info->image_width, info->image_height, components * 8)) {
        jpeg_destroy_decompress(info.get());
        return false;
    }
    jpeg_start_decompress(info.get());
    if (info->output_components != int(components) ||
        !image.Create(info->output_width, info->output_height, log, components * 8)) {
        jpeg_destroy_decompress(info.get());
        return false;
    }
    while (info->output_scanline < info->output_height) {
        // Each scanline is decoded straight into the image row of the same index, so the picture
        // ends up top row first.
        JSAMPROW row = image.PixelAt(0, info->output_scanline);
        if (jpeg_read_scanlines(info.get(), &row, 1) != 1) {
            break;
        }
    }
    // A short read leaves output_scanline below the height; jpeg_finish_decompress is then skipped
    // and the picture refused.
    bool complete = info->output_scanline == info->output_height;
    if (complete) {
        jpeg_finish_decompress(info.get());
    }
    jpeg_destroy_decompress(info.get());
    return complete && !context->warned;
}

bool EncodeJpeg(const Image& image, std::vector<std::uint8_t>& out) {
    auto context = std::make_unique<JpegContext>();
    auto info = std::make_unique<jpeg_compress_struct>();
    InstallJpegErrors(*context);
    info->err = &context->error;
    if (setjmp(context->jump)) {
        jpeg_destroy_compress(info.get());
        // jpeg_mem_dest allocates the buffer with malloc, so it is released with free on both the
        // failure and success paths.
        std::free(context->buffer);
        return false;
    }
    jpeg_create_compress(info.get());
    jpeg_mem_dest(info.get(), &context->buffer, &context->bufferSize);
    info->image_width = image.GetWidth();
    info->image_height = image.GetHeight();
    // Only depth 8 is encoded as grey; any other depth is read as three bytes per pixel, so
    // callers pass 8 or 24 bits.
    info->input_components = image.GetDepth() == 8 ? 1 : 3;
    info->in_color_space = image.GetDepth() == 8 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(info.get());
    jpeg_set_quality(info.get(), 85, FALSE);
    info->input_gamma = 1.0;
    jpeg_start_compress(info.get(), TRUE);
    // The image is already flipped: its row 0 is the picture's top row.
    while (info->next_scanline < info->image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(image.PixelAt(0, info->next_scanline));
        jpeg_write_scanlines(info.get(), &row, 1);
    }
    jpeg_finish_compress(info.get());
    out.assign(context->buffer, context->buffer + context->bufferSize);
    jpeg_destroy_compress(info.get());
    std::free(context->buffer);
    return true;
}

}  // namespace

bool Image::Create(unsigned newWidth, unsigned newHeight, MessageManager* newLog,
                   unsigned newDepth) {
    // The log is set before Clear, so a refused size still leaves an empty image that logs through
    // the new log.
    log = newLog;
    Clear();
    if ((newDepth != 8 && newDepth != 24 && newDepth != 32) ||
        !ExtentFits(newWidth, newHeight, newDepth)) {
        return false;
    }
    width = newWidth;
    height = newHeight;
    depth = newDepth;
    // New pixels start as zero (black, and transparent at 32 bits).
    pixels.assign(std::size_t(width) * height * (depth / 8), 0);
    return true;
}

void Image::CopyFrom(const Image& source) {
    // Copies pixels and size but not the log.
    if (this != &source) {
        width = source.width;
        height = source.height;
        depth = source.depth;
        pixels = source.pixels;
    }
}

void Image::Clear() {
    width = height = depth = 0;
    pixels.clear();
    // shrink_to_fit releases the memory, not just the contents.
    pixels.shrink_to_fit();
}

void Image::MakeDefault(MessageManager* newLog) {
    Create(64, 64, newLog, 24);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            // Cells are 8×8 pixels. Cells whose column and row indices sum to an even number
            // become yellow (255, 255, 0); the rest stay zero. For example, (9, 0) is in cell (1,
            // 0), an odd sum, so it stays black.
            if ((x / 8 + y / 8) % 2 == 0) {
                std::uint8_t* p = PixelAt(x, y);
                p[0] = 255;
                p[1] = 255;
                p[2] = 0;
            }
        }
    }
}

void Image::ConvertDepth(unsigned newDepth) {
    if (newDepth == depth || IsEmpty()) {
        return;
    }
    // The conversion goes through a separate image and is moved back, because it cannot overwrite
    // pixels it still reads. The image keeps its own log.
    Image converted(log);
    ConvertDepth(newDepth, converted);
    *this = std::move(converted);
}

void Image::ConvertDepth(unsigned newDepth, Image& target) const {
    if (IsEmpty()) {
        target.Clear();
        return;
    }
    if (newDepth == depth) {
        target.CopyFrom(*this);
        return;
    }
    // newDepth differs from depth here, so converting into itself goes through the in-place
    // version.
    if (&target == this) {
        const_cast<Image*>(this)->ConvertDepth(newDepth);
        return;
    }
    if (!target.Create(width, height, log, newDepth)) {
        return;
    }
    const unsigned from = depth / 8;
    const unsigned to = newDepth / 8;
    const std::size_t count = std::size_t(width) * height;
    const std::uint8_t* s = pixels.data();
    std::uint8_t* t = target.pixels.data();
    for (std::size_t i = 0; i < count; ++i, s += from, t += to) {
        if (from == 1) {
            // Grey spreads to all three colour bytes; a new alpha is opaque.
            t[0] = t[1] = t[2] = s[0];
            if (to == 4) {
                t[3] = 255;
            }
        } else if (to == 1) {
            // Going from 32 bits to 8, the alpha byte becomes the grey value; from 24 bits, a
            // weighted grey is used.
            t[0] = from == 4 ? s[3] : GreyOf(s[0], s[1], s[2]);
        } else {
            // Between 24 and 32 bits the colour bytes copy over; the alpha is dropped or set to
            // 255.
            t[0] = s[0];
            t[1] = s[1];
            t[2] = s[2];
            if (to == 4) {
                t[3] = 255;
            }
        }
    }
}

void Image::SwapRedBlue() {
    const unsigned step = depth / 8;
    // Grey images have no red or blue to swap. At 32 bits only bytes 0 and 2 of each pixel move,
    // and alpha stays.
    if (step < 3) {
        return;
    }
    for (std::size_t i = 0; i + 2 < pixels.size(); i += step) {
        std::swap(pixels[i], pixels[i + 2]);
    }
}

std::vector<std::uint8_t> Image::ToTopDownRgba() const {
    const unsigned bytes = GetBytesPerPixel();
    // An empty image has width 0, so the result is empty too.
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    if (bytes == 0) {
        return rgba;
    }
    for (unsigned row = 0; row < height; ++row) {
        for (unsigned col = 0; col < width; ++col) {
            // Rows are read from the top (height - 1) down, turning the bottom-up layout into
            // top-down output. Grey is replicated and missing alpha is 255.
            const std::uint8_t* p = PixelAt(col, height - 1 - row);
            std::uint8_t* q = &rgba[(std::size_t(row) * width + col) * 4];
            q[0] = p[0];
            q[1] = bytes >= 3 ? p[1] : p[0];
            q[2] = bytes >= 3 ? p[2] : p[0];
            q[3] = bytes == 4 ? p[3] : 255;
        }
    }
    return rgba;
}

void Image::FlipVertical() {
    const std::size_t rowBytes = std::size_t(width) * (depth / 8);
    // Row y swaps with row height - 1 - y; the middle row of an odd height stays put.
    for (unsigned y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes,
                         pixels.begin() + (height - 1 - y) * rowBytes);
    }
}

void Image::Resize(Image& target, const Image& source, unsigned newWidth, unsigned newHeight,
                   int mode) {
    if (&target == &source) {
        // When target is source, the resize reads from a copy, because target.Create would
        // otherwise wipe the source pixels.
        Image copy(source);
        Resize(target, copy, newWidth, newHeight, mode);
        return;
    }
    if (source.IsEmpty()) {
        target.Clear();
        return;
    }
    if (newWidth == source.width && newHeight == source.height) {
        target.log = source.log;
        target.CopyFrom(source);
        return;
    }
    if (!target.Create(newWidth, newHeight, source.log, source.depth)) {
        return;
    }
    const unsigned bpp = source.depth / 8;
    const unsigned lastX = source.width - 1;
    const unsigned lastY = source.height - 1;
    // Mode 3 averages each 2×2 block with rounding and clamps odd edges to the last row or column.
    // For example, 10, 11, 12, 13 give (46 + 2) >> 2 = 12. Every other mode is bilinear.
    if (mode == 3) {
        for (unsigned y = 0; y < newHeight; ++y) {
            const unsigned y0 = std::min(2 * y, lastY);
            const unsigned y1 = std::min(2 * y + 1, lastY);
            for (unsigned x = 0; x < newWidth; ++x) {
                const unsigned x0 = std::min(2 * x, lastX);
                const unsigned x1 = std::min(2 * x + 1, lastX);
                const std::uint8_t* a = source.PixelAt(x0, y0);
                const std::uint8_t* b = source.PixelAt(x1, y0);
                const std::uint8_t* c = source.PixelAt(x0, y1);
                const std::uint8_t* d = source.PixelAt(x1, y1);
                std::uint8_t* t = target.PixelAt(x, y);
                for (unsigned k = 0; k < bpp; ++k) {
                    t[k] = std::uint8_t((a[k] + b[k] + c[k] + d[k] + 2) >> 2);
                }
            }
        }
        return;
    }
    // Bilinear in 8.8 fixed point; neighbours beyond the last row or column are clamped.
    std::vector<std::uint64_t> columns(newWidth);
    for (unsigned x = 0; x < newWidth; ++x) {
        // Output column x maps to source position x·lastX/(newWidth − 1) in 1/256 units, so both
        // ends line up. For example, lastX 4 and newWidth 3 give x = 1 → 512, which is column 2
        // with fraction 0.
        columns[x] = newWidth == 1 ? 0 : std::uint64_t(x) * lastX * 256 / (newWidth - 1);
    }
    for (unsigned y = 0; y < newHeight; ++y) {
        std::uint64_t sy = newHeight == 1 ? 0 : std::uint64_t(y) * lastY * 256 / (newHeight - 1);
        // The last output row would land exactly on lastY with fraction 0. Stepping back one unit
        // makes it row lastY − 1 with fraction 255, so it is drawn almost entirely from the last
        // source row.
        if (y == newHeight - 1 && sy > 0) {
            --sy;
        }
        const unsigned row = unsigned(sy >> 8);
        const unsigned fy = unsigned(sy & 255);
        const unsigned below = std::min(row + 1, lastY);
        for (unsigned x = 0; x < newWidth; ++x) {
            const unsigned column = unsigned(columns[x] >> 8);
            const unsigned fx = unsigned(columns[x] & 255);
            const unsigned right = std::min(column + 1, lastX);
            const std::uint8_t* here = source.PixelAt(column, row);
            const std::uint8_t* hereRight = source.PixelAt(right, row);
            const std::uint8_t* under = source.PixelAt(column, below);
            const std::uint8_t* underRight = source.PixelAt(right, below);
            std::uint8_t* t = target.PixelAt(x, y);
            for (unsigned k = 0; k < bpp; ++k) {
                // The four weights sum to 256 × 256, hence >> 16. Four equal values of 100 with fx
                // = fy = 128 give 6553600 >> 16 = 100.
                t[k] = std::uint8_t((fx * (underRight[k] * fy + hereRight[k] * (256 - fy)) +
                                     (256 - fx) * (under[k] * fy + here[k] * (256 - fy))) >>
                                    16);
            }
        }
    }
}

void Image::ResizeInPlace(unsigned newWidth, unsigned newHeight, int mode) {
    Image resized(log);
    Resize(resized, *this, newWidth, newHeight, mode);
    *this = std::move(resized);
}

void Image::Fill(float r, float g, float b, float a) {
    const unsigned bpp = depth / 8;
    // Alpha is ignored below 32 bits; only the first bpp bytes of value are copied.
    std::uint8_t value[4] = {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    if (bpp == 1) {
        // The grey is weighted from the unclamped inputs and clamped afterwards, unlike the
        // per-channel ToByte.
        value[0] =
            std::uint8_t(std::clamp(0.222f * r + 0.707f * g + 0.071f * b, 0.0f, 1.0f) * 255.0f);
    }
    for (std::size_t i = 0; i < pixels.size(); i += bpp) {
        std::memcpy(&pixels[i], value, bpp);
    }
}

void Image::BlitTo(Image& target, int x, int y) const {
    if (IsEmpty() || target.IsEmpty()) {
        return;
    }
    const Image* source = this;
    Image converted;
    if (depth != target.depth) {
        ConvertDepth(target.depth, converted);
        source = &converted;
    }
    // (x, y) is where the source's row 0 and column 0 land, and either may be negative. The copied
    // rectangle is clipped to the target. For example, a source 10 wide at x = −3 copies source
    // columns 3..9 into target columns 0..6.
    const long long left = std::max<long long>(0, x);
    const long long bottom = std::max<long long>(0, y);
    const long long right = std::min<long long>(target.width, (long long)x + width);
    const long long top = std::min<long long>(target.height, (long long)y + height);
    if (left >= right || bottom >= top) {
        return;
    }
    const unsigned bpp = target.depth / 8;
    const std::size_t rowBytes = std::size_t(right - left) * bpp;
    for (long long ty = bottom; ty < top; ++ty) {
        std::memcpy(target.PixelAt(unsigned(left), unsigned(ty)),
                    source->PixelAt(unsigned(left - x), unsigned(ty - y)), rowBytes);
    }
}

void Image::ApplyOpacity(const Image& opacity) {
    if (IsEmpty() || opacity.IsEmpty()) {
        return;
    }
    const Image* mask = &opacity;
    Image resized;
    if (opacity.width != width || opacity.height != height) {
        // A mask of a different size is bilinearly resized to this image first.
        Resize(resized, opacity, width, height, 1);
        mask = &resized;
    }
    // This image always becomes 32 bits, and its alpha is replaced, not multiplied.
    ConvertDepth(32);
    const unsigned maskBpp = mask->depth / 8;
    // The mask's value comes from its only byte (grey), its third byte (24 bits) or its alpha (32
    // bits).
    const unsigned channel = maskBpp == 1 ? 0 : (maskBpp == 3 ? 2 : 3);
    const std::size_t count = std::size_t(width) * height;
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i * 4 + 3] = mask->pixels[i * maskBpp + channel];
    }
}

std::string Image::ExtensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // Takes the text after the last dot, lowercased: "a.b.JPG" gives "jpg", and a name with no dot
    // gives an empty string.
    return dot == std::string::npos ? std::string() : ToLower(name.substr(dot + 1));
}

void Image::LogError(const std::string& text) const {
    if (log) {
        log->Error(text);
    }
}

bool Image::LoadFromMemory(const std::uint8_t* data, std::size_t size, const std::string& name,
                           MessageManager* newLog) {
    log = newLog;
    Clear();
    const std::string extension = ExtensionOf(name);
    // The format is chosen by extension only, not by the bytes. Any FileError thrown while reading
    // leaves the image cleared.
    try {
        if (extension == "bmp") {
            ReadBMP(data, size, name);
        } else if (extension == "tga") {
            ReadTGA(data, size, name);
        } else if (extension == "jpg" || extension == "jpeg") {
            ReadJPEG(data, size, name);
        } else {
            LogError("Unknown \"" + name + "\" image file type");
            return false;
        }
    } catch (const FileError& error) {
        Clear();
        LogError(error.text);
        return false;
    }
    return true;
}

bool Image::Load(FileManager& fileManager, const std::string& name, MessageManager* newLog) {
    log = newLog;
    Clear();
    const std::string extension = ExtensionOf(name);
    // The extension is checked before the file is opened, so unknown types never touch the file
    // manager.
    if (extension != "bmp" && extension != "tga" && extension != "jpg" && extension != "jpeg") {
        LogError("Unknown \"" + name + "\" image file type");
        return false;
    }
    std::unique_ptr<FileBinary> file;
    try {
        file = fileManager.OpenBinary(name, false, true);
    } catch (const FileError& error) {
        LogError(error.text);
        return false;
    }
    // The file stays open until LoadFromMemory returns, so the memory it exposes stays valid
    // during decoding.
    return LoadFromMemory(file->GetMemory(), std::size_t(file->GetSize()), name, newLog);
}

bool Image::Save(const std::string& name, FileManager& fileManager) const {
    std::vector<std::uint8_t> bytes;
    if (!SaveToMemory(name, bytes)) {
        return false;
    }
    try {
        std::unique_ptr<FileBinary> file = fileManager.OpenBinary(name, true);
        file->Write(bytes.data(), int(bytes.size()));
        file->Close();
    } catch (const FileError& error) {
        // SaveToMemory has already refused names without a known extension, so the extension has a
        // first character here. JPEG names log a generic message instead of the file error's text.
        LogError(ExtensionOf(name)[0] == 'j' ? "Failed to save \"" + name + "\"" : error.text);
        return false;
    }
    return true;
}

bool Image::SaveToMemory(const std::string& name, std::vector<std::uint8_t>& out) const {
    out.clear();
    const std::string extension = ExtensionOf(name);
    if (extension != "bmp" && extension != "tga" && extension != "jpg" && extension != "jpeg") {
        LogError("Unknown \"" + name + "\" image file type");
        return false;
    }
    // An empty image has nothing to write and is refused.
    if (IsEmpty()) {
        LogError("Failed to save \"" + name + "\"");
        return false;
    }
    if (extension == "bmp") {
        WriteBMP(out);
    } else if (extension == "tga") {
        WriteTGA(out);
    } else if (!WriteJPEG(out)) {
        LogError("Failed to save \"" + name + "\"");
        return false;
    }
    return true;
}

void Image::ReadBMP(const std::uint8_t* data, std::size_t size, const std::string& name) {
    ByteCursor file(data, size, name);
    // The first 54 bytes hold the 14-byte file header and the 40-byte info header; fields are read
    // from fixed offsets within them.
    const std::uint8_t* header = file.Take(54);
    auto u16 = [header](int at) { return unsigned(header[at] | (header[at + 1] << 8)); };
    auto u32 = [header](int at) {
        return std::uint32_t(header[at]) | (std::uint32_t(header[at + 1]) << 8) |
               (std::uint32_t(header[at + 2]) << 16) | (std::uint32_t(header[at + 3]) << 24);
    };
    if (u16(0) != 19778) {
        throw FileError(IncorrectFormat(name));
    }
    const std::uint32_t dataOffset = u32(10);
    const std::uint32_t infoSize = u32(14);
    // Width and height are signed 32-bit fields; a width of 0 or less, or a height of 0, is
    // refused below.
    const std::int64_t fileWidth = std::int32_t(u32(18));
    const std::int64_t fileHeight = std::int32_t(u32(22));
    const unsigned bitsPerPixel = u16(28);
    const std::uint32_t compression = u32(30);
    const std::uint32_t coloursUsed = u32(46);
    if (infoSize < 40 || fileWidth <= 0 || fileHeight == 0) {
        throw FileError(IncorrectFormat(name));
    }
    // Negative heights mark top-down files.
    const bool topDown = fileHeight < 0;
    const std::int64_t rows = topDown ? -fileHeight : fileHeight;
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        throw FileError(UnsupportedFormat(name));
    }
    if (compression != 0) {
        // Bit fields are accepted only with the plain 8-8-8 layout that uncompressed files use.
        bool plainFields = false;
        // The three masks follow the 54-byte header directly, so the file must be at least 66
        // bytes for them to be read from data.
        if (bitsPerPixel == 32 && compression == 3 && size >= 14ull + 40 + 12) {
            const std::uint8_t* masks = data + 54;
            auto mask = [masks](int at) {
                return std::uint32_t(masks[at]) | (std::uint32_t(masks[at + 1]) << 8) |
                       (std::uint32_t(masks[at + 2]) << 16) | (std::uint32_t(masks[at + 3]) << 24);
            };
            plainFields = mask(0) == 0x00FF0000 && mask(4) == 0x0000FF00 && mask(8) == 0x000000FF;
        }
        if (!plainFields) {
            throw FileError(UnsupportedFormat(name));
        }
    }
    // 8-bit files are expanded through their palette to 24 bits; 32-bit files keep their fourth
    // byte as alpha.
    const unsigned targetDepth = bitsPerPixel == 32 ? 32 : 24;
    if (!ExtentFits(std::uint64_t(fileWidth), std::uint64_t(rows), targetDepth)) {
        throw FileError(IncorrectFormat(name));
    }

    std::uint8_t palette[256][4] = {};
    std::uint64_t paletteBytes = 0;
    if (bitsPerPixel == 8) {
        // A colours-used count of 0 means a full 256-entry palette; entries are 4 bytes each and
        // follow the info header.
        const std::uint32_t entries = coloursUsed == 0 ? 256 : coloursUsed;
        if (entries > 256) {
            throw FileError(IncorrectFormat(name));
        }
        paletteBytes = entries * 4ull;
        file.SeekTo(14ull + infoSize);
        file.Read(palette, paletteBytes);
    }
    const std::uint64_t minimumOffset = 14ull + infoSize + paletteBytes;
    // A pixel-data offset below 54 cannot be right, so the end of the headers and palette is used
    // instead.
    const std::uint64_t offset = dataOffset >= 54 ? dataOffset : minimumOffset;
    file.SeekTo(offset);

    const unsigned w = unsigned(fileWidth);
    const unsigned h = unsigned(rows);
    const std::size_t rowBytes = std::size_t(w) * (bitsPerPixel / 8);
    // Rows are padded to 4 bytes. For example, 3 pixels at 24 bits make 9 bytes plus 3 of padding.
    const std::size_t padding = (4 - rowBytes % 4) % 4;
    // The + 1 lets the last row lack its padding. Skipping the full expected size throws when the
    // data is too short.
    if (file.Remaining() / (rowBytes + padding) + 1 < h) {
        // Not even close to enough data: refuse before allocating.
        file.Skip(std::size_t(h) * (rowBytes + padding));
    }
    Create(w, h, log, targetDepth);
    for (unsigned y = 0; y < h; ++y) {
        const std::uint8_t* source = file.Take(rowBytes);
        std::uint8_t* target = PixelAt(0, y);
        if (bitsPerPixel == 8) {
            for (unsigned x = 0; x < w; ++x) {
                // Palette entries are stored blue, green, red, unused, hence the reversed copy.
                const std::uint8_t* entry = palette[source[x]];
                target[3 * x] = entry[2];
                target[3 * x + 1] = entry[1];
                target[3 * x + 2] = entry[0];
            }
        } else {
            std::memcpy(target, source, rowBytes);
        }
        // Padding after the last row is not required to be present.
        if (y + 1 < h) {
            file.Skip(padding);
        }
    }
    if (bitsPerPixel != 8) {
        // 24- and 32-bit rows were copied in the file's blue-first order; swapping makes them
        // red-first.
        SwapRedBlue();
    }
    if (topDown) {
        // Rows were stored in file order, which is already bottom-up unless the height was
        // negative.
        FlipVertical();
    }
}

void Image::ReadTGA(const std::uint8_t* data, std::size_t size, const std::string& name) {
    ByteCursor file(data, size, name);
    // The header is 18 bytes. Image type 1 is colour-mapped, 2 true colour and 3 grey; bit 3 marks
    // run-length packets. Bit 0x20 of the last byte marks a top-row-first file.
    const std::uint8_t* header = file.Take(18);
    const unsigned idLength = header[0];
    const unsigned mapType = header[1];
    const unsigned type = header[2];
    const unsigned mapFirst = header[3] | (header[4] << 8);
    const unsigned mapLength = header[5] | (header[6] << 8);
    const unsigned mapEntryBits = header[7];
    const unsigned w = header[12] | (header[13] << 8);
    const unsigned h = header[14] | (header[15] << 8);
    unsigned bitsPerPixel = header[16];
    const bool topRowFirst = (header[17] & 0x20) != 0;
    const bool runLength = (type & 8) != 0;
    const unsigned baseType = type & ~8u;
    if (baseType < 1 || baseType > 3) {
        throw FileError(UnsupportedFormat(name));
    }
    const bool mapped = baseType == 1;
    const auto depthKnown = [](unsigned bits) {
        return bits == 15 || bits == 16 || bits == 24 || bits == 32;
    };
    if (mapped ? (mapType != 1 || (bitsPerPixel != 8 && bitsPerPixel != 16) ||
                  !depthKnown(mapEntryBits) || mapLength == 0)
               : (bitsPerPixel != 8 && !depthKnown(bitsPerPixel))) {
        throw FileError(UnsupportedFormat(name));
    }
    // 15-bit pixels occupy 2 bytes, so byte counts round the bits up.
    unsigned fileBpp = (bitsPerPixel + 7) / 8;
    const unsigned pixelBits = mapped ? mapEntryBits : bitsPerPixel;
    const unsigned pixelBpp = (pixelBits + 7) / 8;
    // 1 byte stays grey, 3 bytes become 24 bits, and 2 or 4 bytes become 32 bits, with 16-bit
    // pixels expanded to RGBA.
    unsigned targetDepth = pixelBpp == 1 ? 8 : (pixelBpp == 3 ? 24 : 32);
    if (!ExtentFits(w, h, targetDepth)) {
        throw FileError(IncorrectFormat(name));
    }
    // Skip exactly the ID field; keep the colour map of a mapped picture, skip any other.
    file.Skip(idLength);
    std::vector<std::uint8_t> colourMap;
    if (mapType != 0) {
        const std::size_t mapBytes = std::size_t(mapLength) * ((mapEntryBits + 7) / 8);
        const std::uint8_t* map = file.Take(mapBytes);
        if (mapped) {
            colourMap.assign(map, map + mapBytes);
        }
    }

    const std::size_t pixelCount = std::size_t(w) * h;
    const std::size_t byteCount = pixelCount * fileBpp;
    std::vector<std::uint8_t> raw;
    if (!runLength) {
        const std::uint8_t* source = file.Take(byteCount);
        raw.assign(source, source + byteCount);
    } else {
        // A packet of at least 1 + fileBpp bytes yields at most 128 pixels.
        if (file.Remaining() / (1 + fileBpp) * 128 < pixelCount) {
            file.Skip(file.Remaining() + 1);
        }
        raw.resize(byteCount);
        std::size_t produced = 0;
        while (produced < pixelCount) {
            const std::uint8_t packet = file.U8();
            // Packets are clipped to the pixels that remain.
            const std::size_t n = std::min<std::size_t>((packet & 0x7F) + 1, pixelCount - produced);
            if (packet & 0x80) {
                const std::uint8_t* pixel = file.Take(fileBpp);
                for (std::size_t i = 0; i < n; ++i) {
                    std::memcpy(&raw[(produced + i) * fileBpp], pixel, fileBpp);
                }
            } else {
                std::memcpy(&raw[produced * fileBpp], file.Take(n * fileBpp), n * fileBpp);
            }
            produced += n;
        }
    }
    if (mapped) {
        // Indices become the map's entries, which then decode like true-colour pixels. A map
        // of opaque greys (what the writer stores for 8-bit pictures) gives 8-bit pixels.
        bool grey = pixelBpp >= 3;
        for (std::size_t e = 0; grey && e < mapLength; ++e) {
            const std::uint8_t* entry = &colourMap[e * pixelBpp];
            grey =
                entry[0] == entry[1] && entry[1] == entry[2] && (pixelBpp == 3 || entry[3] == 255);
        }
        const unsigned outBpp = grey ? 1 : pixelBpp;
        std::vector<std::uint8_t> colours(pixelCount * outBpp);
        for (std::size_t i = 0; i < pixelCount; ++i) {
            unsigned index = raw[i * fileBpp];
            if (fileBpp == 2) {
                index |= unsigned(raw[i * fileBpp + 1]) << 8;
            }
            // Indices are relative to the map's first entry; one outside the map throws.
            if (index < mapFirst || index - mapFirst >= mapLength) {
                throw FileError(IncorrectFormat(name));
            }
            std::memcpy(&colours[i * outBpp], &colourMap[(index - mapFirst) * pixelBpp], outBpp);
        }
        raw = std::move(colours);
        fileBpp = outBpp;
        bitsPerPixel = grey ? 8 : pixelBits;
        targetDepth = grey ? 8 : targetDepth;
    }

    Create(w, h, log, targetDepth);
    for (unsigned fileRow = 0; fileRow < h; ++fileRow) {
        // Files are bottom-up unless the descriptor says otherwise, matching this image's row 0 at
        // the bottom.
        const unsigned y = topRowFirst ? h - 1 - fileRow : fileRow;
        const std::uint8_t* s = &raw[std::size_t(fileRow) * w * fileBpp];
        std::uint8_t* t = PixelAt(0, y);
        for (unsigned x = 0; x < w; ++x, s += fileBpp) {
            switch (fileBpp) {
                case 1:
                    t[x] = s[0];
                    break;
                case 2: {
                    const unsigned v = s[0] | (s[1] << 8);
                    std::uint8_t* p = t + 4 * x;
                    // Five bits each of red, green and blue are shifted up to 8 bits: 31 becomes
                    // 248. Alpha is opaque for 15-bit files, and otherwise comes from the top bit.
                    p[0] = std::uint8_t(((v >> 10) & 31) << 3);
                    p[1] = std::uint8_t(((v >> 5) & 31) << 3);
                    p[2] = std::uint8_t((v & 31) << 3);
                    p[3] = bitsPerPixel == 15 || (v & 0x8000) ? 255 : 0;
                    break;
                }
                default: {
                    std::uint8_t* p = t + fileBpp * x;
                    // Stored blue, green, red(, alpha); swapped here to red first.
                    p[0] = s[2];
                    p[1] = s[1];
                    p[2] = s[0];
                    if (fileBpp == 4) {
                        p[3] = s[3];
                    }
                }
            }
        }
    }
}

void Image::ReadJPEG(const std::uint8_t* data, std::size_t size, const std::string& name) {
    if (!DecodeJpeg(data, size, *this, log)) {
        Clear();
        throw FileError(IncorrectFormat(name));
    }
    // DecodeJpeg leaves the top row at index 0; the flip gives the bottom-up layout.
    FlipVertical();
}

void Image::WriteBMP(std::vector<std::uint8_t>& out) const {
    const unsigned bpp = depth / 8;
    const std::size_t rowBytes = std::size_t(width) * bpp;
    const std::size_t padding = (4 - rowBytes % 4) % 4;
    const std::size_t dataBytes = (rowBytes + padding) * height;
    // 8-bit pictures add a 256-entry, 4-byte grey palette after the 54-byte header: 54 + 1024 =
    // 1078.
    const std::uint32_t dataOffset = depth == 8 ? 1078 : 54;
    out.clear();
    out.reserve(dataOffset + dataBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, std::uint32_t(dataOffset + dataBytes));
    PutU32(out, 0);
    PutU32(out, dataOffset);
    PutU32(out, 40);
    PutU32(out, width);
    // A positive height marks bottom-up rows, matching this image's row order, so rows are written
    // from 0 upward.
    PutU32(out, height);
    PutU16(out, 1);
    PutU16(out, depth);
    PutU32(out, 0);
    PutU32(out, std::uint32_t(dataBytes));
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    if (depth == 8) {
        for (unsigned k = 0; k < 256; ++k) {
            out.insert(out.end(), {std::uint8_t(k), std::uint8_t(k), std::uint8_t(k), 0});
        }
    }
    for (unsigned y = 0; y < height; ++y) {
        const std::uint8_t* p = PixelAt(0, y);
        for (unsigned x = 0; x < width; ++x, p += bpp) {
            if (bpp == 1) {
                out.push_back(p[0]);
            } else {
                // Colour pixels are written blue first, the order ReadBMP swaps back.
                out.insert(out.end(), {p[2], p[1], p[0]});
                if (bpp == 4) {
                    out.push_back(p[3]);
                }
            }
        }
        out.insert(out.end(), padding, 0);
    }
}

void Image::WriteTGA(std::vector<std::uint8_t>& out) const {
    const unsigned bpp = depth / 8;
    // 8-bit pictures are written as colour-mapped, with 256 opaque 24-bit grey entries; ReadTGA
    // recognises that map and restores 8 bits.
    const bool mapped = depth == 8;
    out.clear();
    out.push_back(0);
    out.push_back(mapped ? 1 : 0);
    out.push_back(mapped ? 1 : 2);
    PutU16(out, 0);
    PutU16(out, mapped ? 256 : 0);
    out.push_back(mapped ? 24 : 0);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, width);
    PutU16(out, height);
    out.push_back(std::uint8_t(depth));
    // 0x20 marks top row first, so rows are written from height − 1 down.
    out.push_back(0x20);
    if (mapped) {
        for (unsigned k = 0; k < 256; ++k) {
            out.insert(out.end(), {std::uint8_t(k), std::uint8_t(k), std::uint8_t(k)});
        }
    }
    for (unsigned row = height; row-- > 0;) {
        const std::uint8_t* p = PixelAt(0, row);
        for (unsigned x = 0; x < width; ++x, p += bpp) {
            if (bpp == 1) {
                out.push_back(p[0]);
            } else {
                out.insert(out.end(), {p[2], p[1], p[0]});
                if (bpp == 4) {
                    out.push_back(p[3]);
                }
            }
        }
    }
}

bool Image::WriteJPEG(std::vector<std::uint8_t>& out) const {
    // Works on a copy so this image keeps its depth and row order. 32-bit pictures lose their
    // alpha, and the flip gives the top-first rows EncodeJpeg writes.
    Image copy(*this);
    if (copy.depth != 8 && copy.depth != 24) {
        copy.ConvertDepth(24);
    }
    copy.FlipVertical();
    return EncodeJpeg(copy, out);
}

}  // namespace VarnelEngine
