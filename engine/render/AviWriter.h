#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VarnelEngine {

class FileBinary;
class FileManager;

// A RIFF AVI with one MJPEG video stream: every frame is a complete JPEG picture and a key
// frame, followed by an 'idx1' index. Headers are patched with the final counts on Close.
class AviWriter {
public:
    // Files stay well below 2 GiB: many readers take RIFF sizes as signed.
    static constexpr std::uint32_t kDefaultMaxBytes = 2000000000u;

    AviWriter() = default;
    ~AviWriter();  // finishes an open file

    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Creates the file (missing folders included) and writes the headers. Throws FileError.
    void Open(FileManager& fileManager, const std::string& name, unsigned width, unsigned height,
              unsigned framesPerSecond, std::uint32_t maxBytes = kDefaultMaxBytes);
    // Appends one JPEG picture. False, with nothing written, when the file would outgrow its
    // limit once the index is added. Throws FileError when the disk refuses.
    bool AddFrame(const std::vector<std::uint8_t>& jpeg);
    // Writes the index, patches the headers and commits the file. Throws FileError.
    void Close();

    bool IsOpen() const { return file != nullptr; }
    unsigned GetWidth() const { return width; }
    unsigned GetHeight() const { return height; }
    std::uint32_t GetFrameCount() const { return static_cast<std::uint32_t>(index.size()); }
    std::uint32_t GetBytesWritten() const { return position; }
    // Test seam: the limit check near 4 GiB without writing gigabytes.
    void SetBytesWrittenForTest(std::uint32_t bytes) { position = bytes; }

private:
    struct IndexEntry {
        std::uint32_t offset;  // from the 'movi' tag
        std::uint32_t size;
    };
    void WriteHeaders();
    void Abandon();

    std::unique_ptr<FileBinary> file;
    unsigned width = 0, height = 0, rate = 33;
    std::uint32_t maxBytes = kDefaultMaxBytes;
    std::uint32_t moviTagPosition = 0;
    std::uint32_t position = 0;
    std::uint32_t largestFrame = 0;
    std::vector<IndexEntry> index;
};

}  // namespace VarnelEngine
