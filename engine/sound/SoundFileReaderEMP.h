#pragma once

#include "engine/sound/SoundFileReader.h"

namespace VarnelEngine {

// Stands in for a missing, broken or unknown file: eight bytes of 8-bit silence.
class SoundFileReaderEMP : public SoundFileReader {
public:
    SoundFileReaderEMP(FileManager* fileManager, MessageManager* messageManager);

    void Rewind() override;
    void Read(void* destination, std::uint32_t count, std::uint32_t& bytesRead,
              bool& atEnd) override;

private:
    std::uint32_t position = 0;
};

}  // namespace VarnelEngine
