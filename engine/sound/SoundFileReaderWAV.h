#pragma once

#include "engine/sound/SoundFileReader.h"

namespace VarnelEngine {

// RIFF WAVE with uncompressed 8- or 16-bit PCM, mono or stereo.
class SoundFileReaderWAV : public SoundFileReader {
public:
    // Throws FileError when the file cannot be opened or has no usable header.
    SoundFileReaderWAV(FileManager* fileManager, const std::string& fileName,
                       MessageManager* messageManager);
    // Reads an already opened file; path is used in messages.
    SoundFileReaderWAV(std::unique_ptr<FileBinary> file, const std::string& path,
                       MessageManager* messageManager);
    ~SoundFileReaderWAV() override;

    void Rewind() override;
    void Read(void* destination, std::uint32_t count, std::uint32_t& bytesRead,
              bool& atEnd) override;

private:
    void ParseHeader();
    // Reads a chunk header; false at the end of the file.
    bool NextChunk(char id[4], std::uint32_t& size);
    // Skips a chunk's contents with their padding byte; false when that passes the last byte.
    bool Skip(std::uint64_t count);

    std::uint32_t dataStart = 0;
    std::uint32_t remaining = 0;
};

}  // namespace VarnelEngine
