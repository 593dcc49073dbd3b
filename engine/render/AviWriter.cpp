/*
 * Writes an MJPEG AVI in three stages: Open writes 224 bytes of headers with zeros where counts
 * belong, AddFrame appends each picture as a '00dc' chunk and records its offset and size, and
 * Close appends the 'idx1' index and seeks back to fill in the counts. position tracks the file
 * length throughout, and the offsets below must match the field order WriteHeaders emits.
 */
#include "engine/render/AviWriter.h"

#include <algorithm>
#include <cstring>

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"

namespace VarnelEngine {

namespace {
// Fixed layout of the headers written by WriteHeaders.
constexpr std::uint32_t kRiffSizeAt = 4;
// Byte offsets into that header: 48 and 60 fall in the avih body, which starts at 32, and 140 and
// 144 in the strh body, which starts at 108.
constexpr std::uint32_t kTotalFramesAt = 48;
constexpr std::uint32_t kAvihBufferAt = 60;
constexpr std::uint32_t kStrhLengthAt = 140;
constexpr std::uint32_t kStrhBufferAt = 144;
constexpr std::uint32_t kMoviSizeAt = 216;
constexpr std::uint32_t kMoviTagAt = 220;
constexpr std::uint32_t kHeaderBytes = 224;
constexpr std::uint32_t kKeyFrame = 0x10;
constexpr std::uint32_t kHasIndex = 0x10;

// Collects little-endian integers and four-character tags so each block reaches the file in one
// Write.
class Bytes {
public:
    void Tag(const char* fourcc) { bytes.insert(bytes.end(), fourcc, fourcc + 4); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void U16(std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    std::vector<std::uint8_t> bytes;
};
}  // namespace

AviWriter::~AviWriter() {
    // Close can throw FileError; catching here keeps the exception from leaving the destructor.
    try {
        Close();
    } catch (...) {
    }
}

void AviWriter::Open(FileManager& fileManager, const std::string& name, unsigned w, unsigned h,
                     unsigned framesPerSecond, std::uint32_t limit) {
    // Drops a file left open by an earlier Open without writing its index.
    Abandon();
    width = w;
    height = h;
    // A rate of 0 becomes 1 so the microseconds-per-frame division cannot divide by zero.
    rate = framesPerSecond ? framesPerSecond : 1;
    maxBytes = limit;
    index.clear();
    largestFrame = 0;
    file = fileManager.OpenBinary(name, true);
    try {
        WriteHeaders();
    } catch (...) {
        Abandon();
        throw;
    }
}

void AviWriter::WriteHeaders() {
    const std::uint32_t frameBytes = width * height * 3;
    Bytes b;
    b.Tag("RIFF");
    b.U32(0);  // patched on Close
    b.Tag("AVI ");
    b.Tag("LIST");
    // 192 = 4 for 'hdrl' + 64 for the avih chunk (8 + 56) + 124 for the strl list (8 + 116).
    b.U32(192);
    b.Tag("hdrl");
    b.Tag("avih");
    b.U32(56);
    b.U32(1000000 / rate);  // microseconds per frame
    b.U32(0);               // max bytes per second
    b.U32(0);               // padding granularity
    b.U32(kHasIndex);
    b.U32(0);  // total frames, patched
    b.U32(0);  // initial frames
    b.U32(1);  // streams
    b.U32(0);  // suggested buffer size, patched
    b.U32(width);
    b.U32(height);
    for (int i = 0; i < 4; ++i) {
        b.U32(0);
    }
    b.Tag("LIST");
    // 116 = 4 for 'strl' + 64 for the strh chunk + 48 for the strf chunk.
    b.U32(116);
    b.Tag("strl");
    b.Tag("strh");
    b.U32(56);
    b.Tag("vids");
    b.Tag("MJPG");
    b.U32(0);  // flags
    b.U16(0);  // priority
    b.U16(0);  // language
    b.U32(0);  // initial frames
    b.U32(1);  // scale
    b.U32(rate);
    b.U32(0);            // start
    b.U32(0);            // length, patched
    b.U32(0);            // suggested buffer size, patched
    b.U32(0xFFFFFFFFu);  // default quality
    b.U32(0);            // sample size: frames vary
    b.U16(0);
    b.U16(0);
    b.U16(static_cast<std::uint16_t>(width));
    b.U16(static_cast<std::uint16_t>(height));
    b.Tag("strf");
    b.U32(40);
    b.U32(40);
    b.U32(width);
    b.U32(height);
    b.U16(1);   // planes
    b.U16(24);  // bits per pixel
    b.Tag("MJPG");
    b.U32(frameBytes);
    b.U32(0);
    b.U32(0);
    b.U32(0);
    b.U32(0);
    b.Tag("LIST");
    b.U32(0);  // patched
    b.Tag("movi");
    file->Write(b.bytes.data(), static_cast<int>(b.bytes.size()));
    moviTagPosition = kMoviTagAt;
    position = kHeaderBytes;
}

bool AviWriter::AddFrame(const std::vector<std::uint8_t>& jpeg) {
    if (!file) {
        return false;
    }
    // Chunks are padded to even size: a 1001-byte JPEG needs 8 + 1001 + 1 = 1010 bytes.
    const std::uint64_t chunk = 8 + jpeg.size() + (jpeg.size() & 1);
    // Reserves room for the index Close writes, this frame's 16-byte entry included; 64-bit sums
    // keep the test from wrapping when position nears 4 GiB.
    const std::uint64_t indexBytes = 8 + 16 * (static_cast<std::uint64_t>(index.size()) + 1);
    if (position + chunk + indexBytes > maxBytes) {
        return false;
    }
    Bytes b;
    b.Tag("00dc");
    b.U32(static_cast<std::uint32_t>(jpeg.size()));
    b.bytes.insert(b.bytes.end(), jpeg.begin(), jpeg.end());
    if (jpeg.size() & 1) {
        b.bytes.push_back(0);
    }
    file->Write(b.bytes.data(), static_cast<int>(b.bytes.size()));
    // Offsets count from the 'movi' tag at 220, so the first frame, written at 224, gets 4.
    index.push_back({position - moviTagPosition, static_cast<std::uint32_t>(jpeg.size())});
    position += static_cast<std::uint32_t>(chunk);
    largestFrame = std::max(largestFrame, static_cast<std::uint32_t>(jpeg.size()));
    return true;
}

void AviWriter::Close() {
    if (!file) {
        return;
    }
    try {
        Bytes b;
        b.Tag("idx1");
        b.U32(static_cast<std::uint32_t>(16 * index.size()));
        for (const IndexEntry& entry : index) {
            b.Tag("00dc");
            b.U32(kKeyFrame);
            b.U32(entry.offset);
            b.U32(entry.size);
        }
        const std::uint32_t moviEnd = position;
        file->Write(b.bytes.data(), static_cast<int>(b.bytes.size()));
        const std::uint32_t total = position + static_cast<std::uint32_t>(b.bytes.size());
        const std::uint32_t frames = static_cast<std::uint32_t>(index.size());
        // The largest picture plus its 8-byte chunk header fills both suggested-buffer-size
        // fields.
        const std::uint32_t buffer = largestFrame + 8;
        auto patch = [&](std::uint32_t at, std::uint32_t value) {
            file->Seek(static_cast<int>(at), 0);
            file->WriteValue(value);
        };
        // RIFF sizes exclude their 8 bytes of tag and size; the 'movi' list size runs from its tag
        // at 220 to the last frame, so a file with no frames gets 4.
        patch(kRiffSizeAt, total - 8);
        patch(kTotalFramesAt, frames);
        patch(kAvihBufferAt, buffer);
        patch(kStrhLengthAt, frames);
        patch(kStrhBufferAt, buffer);
        patch(kMoviSizeAt, moviEnd - kMoviSizeAt - 4);
        file->Close();
    } catch (...) {
        Abandon();
        throw;
    }
    // Reached only after a successful commit; on failure Abandon has already dropped the file.
    file.reset();
}

void AviWriter::Abandon() {
    // A file whose write failed removes its temporary copy when destroyed.
    file.reset();
}

}  // namespace VarnelEngine
