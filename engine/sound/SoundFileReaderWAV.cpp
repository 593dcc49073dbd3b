/*
 * Reads uncompressed PCM from RIFF WAVE files. ParseHeader checks the RIFF and WAVE tags, then
 * scans the chunks for the first fmt chunk and validates it. It scans again from the start for the
 * data chunk, and records where that chunk starts and its declared size. Parsing leaves the file
 * at the first data byte, so the first Read needs no Rewind. Read copies the bytes unchanged and
 * counts down remaining until the declared size or the file runs out.
 */
#include "engine/sound/SoundFileReaderWAV.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"

namespace VarnelEngine {

namespace {
// Assembles a little-endian 32-bit value, the byte order of RIFF.
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}
}  // namespace

SoundFileReaderWAV::SoundFileReaderWAV(FileManager* fileManager, const std::string& fileName,
                                       MessageManager* messageManager)
    : SoundFileReader(fileManager, fileName, messageManager) {
    // Without a file manager nothing can be opened, so this fails like a missing file.
    if (!fileManager) {
        throw FileError("Failed to open \"" + path + "\" file");
    }
    file = fileManager->OpenBinary(path, false, false);
    ParseHeader();
}

SoundFileReaderWAV::SoundFileReaderWAV(std::unique_ptr<FileBinary> opened,
                                       const std::string& filePath, MessageManager* messageManager)
    : SoundFileReader(nullptr, filePath, messageManager) {
    // The path is used exactly as given; the data path that the base constructor built is
    // discarded.
    path = filePath;
    file = std::move(opened);
    ParseHeader();
}

SoundFileReaderWAV::~SoundFileReaderWAV() = default;

bool SoundFileReaderWAV::NextChunk(char id[4], std::uint32_t& size) {
    unsigned char header[8];
    int got = 0;
    file->Read(8, header, &got);
    // A short read means no further chunk header fits, and either scan stops.
    if (got < 8) {
        return false;
    }
    std::memcpy(id, header, 4);
    size = U32(header + 4);
    return true;
}

bool SoundFileReaderWAV::Skip(std::uint64_t count) {
    std::uint64_t target = std::uint64_t(file->GetPosition()) + count;
    // A chunk that ends exactly at the end of the file also stops the scan: with a size of 100,
    // skipping 8 bytes from position 92 gives 100, which fails.
    if (target >= std::uint64_t(file->GetSize())) {
        return false;
    }
    return file->Seek(int(target), 0);
}

void SoundFileReaderWAV::ParseHeader() {
    unsigned char riff[12];
    int got = 0;
    file->Read(12, riff, &got);
    // A RIFF size of zero is rejected; any other size is not checked against the file.
    if (got < 12 || std::memcmp(riff, "RIFF", 4) != 0 || U32(riff + 4) == 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        throw FileError(LoadError("no RIFF header"));
    }

    char id[4];
    std::uint32_t size = 0;
    bool haveFormat = false;
    // This skips the 12-byte RIFF header to reach the first chunk.
    file->Seek(12, 0);
    while (NextChunk(id, size)) {
        // An fmt chunk shorter than 16 bytes is skipped like any other chunk; only its first 16
        // bytes are read.
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
            unsigned char format[16];
            file->Read(16, format, &got);
            if (got < 16) {
                break;
            }
            // Tag 1 is plain PCM; channels, rate and bit depth come from offsets 2, 4 and 14, and
            // the byte rate and block align are not read.
            std::uint16_t tag = U16(format);
            channels = U16(format + 2);
            sampleRate = int(std::min<std::uint32_t>(U32(format + 4), INT_MAX));
            bitsPerSample = U16(format + 14);
            haveFormat = tag == 1 && (channels == 1 || channels == 2) && sampleRate > 0 &&
                         (bitsPerSample == 8 || bitsPerSample == 16);
            // The scan stops at the first fmt chunk even when that chunk is rejected.
            break;
        }
        // RIFF pads every chunk to an even size.
        if (!Skip(std::uint64_t(size) + (size & 1))) {
            break;
        }
    }
    if (!haveFormat) {
        throw FileError(LoadError("no format chunk"));
    }

    bool haveData = false;
    // The scan restarts from the first chunk, so a data chunk placed before fmt is still found.
    file->Seek(12, 0);
    while (NextChunk(id, size)) {
        if (std::memcmp(id, "data", 4) == 0) {
            haveData = true;
            break;
        }
        if (!Skip(std::uint64_t(size) + (size & 1))) {
            break;
        }
    }
    if (!haveData) {
        throw FileError(LoadError("no data chunk"));
    }
    dataSize = size;
    remaining = size;
    // NextChunk has just consumed the data chunk's header, so this is the first sample byte.
    dataStart = std::uint32_t(file->GetPosition());
}

void SoundFileReaderWAV::Rewind() {
    remaining = dataSize;
    // An empty data chunk at the very end: seeking there would land on the last byte.
    if (dataStart >= std::uint32_t(file->GetSize())) {
        remaining = 0;
        return;
    }
    file->Seek(int(dataStart), 0);
}

void SoundFileReaderWAV::Read(void* destination, std::uint32_t count, std::uint32_t& bytesRead,
                              bool& atEnd) {
    // The count is limited by the request, by what is left of the chunk, and by the int that the
    // file reads.
    std::uint32_t n = std::min({count, remaining, std::uint32_t(INT_MAX)});
    remaining -= n;
    int got = 0;
    if (n > 0) {
        file->Read(int(n), destination, &got);
    }
    // A file shorter than its declared data ends the stream, so the next Read reports atEnd.
    if (std::uint32_t(got) < n) {
        remaining = 0;
    }
    bytesRead = std::uint32_t(got);
    atEnd = count == 0 || remaining == 0;
}

}  // namespace VarnelEngine
