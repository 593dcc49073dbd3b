/*
 * Reads silence without a file: eight bytes of 128, the midpoint of 8-bit unsigned PCM, as mono at
 * 22050 Hz.
 */
#include "engine/sound/SoundFileReaderEMP.h"

#include <algorithm>
#include <cstring>

namespace VarnelEngine {

SoundFileReaderEMP::SoundFileReaderEMP(FileManager* fileManager, MessageManager* messageManager)
    : SoundFileReader(fileManager, "", messageManager) {
    path.clear();
    dataSize = 8;
    channels = 1;
    bitsPerSample = 8;
    sampleRate = 22050;
}

void SoundFileReaderEMP::Rewind() {
    position = 0;
}

void SoundFileReaderEMP::Read(void* destination, std::uint32_t count, std::uint32_t& bytesRead,
                              bool& atEnd) {
    // position never passes dataSize, so the difference cannot wrap.
    bytesRead = std::min(count, dataSize - position);
    std::memset(destination, 128, bytesRead);
    position += bytesRead;
    atEnd = count == 0 || position >= dataSize;
}

}  // namespace VarnelEngine
