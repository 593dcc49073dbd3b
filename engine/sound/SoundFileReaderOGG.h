#pragma once

#include <vorbis/vorbisfile.h>

#include <vector>

#include "engine/sound/SoundFileReader.h"

namespace VarnelEngine {

// Ogg Vorbis through vorbisfile, reading the engine's binary file; always 16-bit.
class SoundFileReaderOGG : public SoundFileReader {
public:
    // Throws FileError when the file cannot be opened or decoded.
    SoundFileReaderOGG(FileManager* fileManager, const std::string& fileName,
                       MessageManager* messageManager);
    // Reads an already opened file; path is used in messages.
    SoundFileReaderOGG(std::unique_ptr<FileBinary> file, const std::string& path,
                       MessageManager* messageManager);
    ~SoundFileReaderOGG() override;

    void Rewind() override;
    void Read(void* destination, std::uint32_t count, std::uint32_t& bytesRead,
              bool& atEnd) override;

private:
    void OpenDecoder();

    static size_t ReadCallback(void* destination, size_t size, size_t count, void* source);
    static int SeekCallback(void* source, ogg_int64_t offset, int whence);
    static int CloseCallback(void* source);
    static long TellCallback(void* source);

    OggVorbis_File vorbisFile{};
    bool decoderOpen = false;
    // The binary file stops at its last byte; the decoder must see the end of the file
    // where it really is.
    bool pastEnd = false;
    // Decoded bytes beyond what the last Read asked for: the decoder delivers whole frames.
    std::vector<char> pending;
    std::size_t pendingStart = 0;
};

}  // namespace VarnelEngine
