/*
 * Decodes Ogg Vorbis through vorbisfile callbacks that read the engine's FileBinary, with this
 * object as the data source. OpenDecoder checks the stream and derives the format and the total
 * byte size. The callbacks keep pastEnd, because the binary file stops at its last byte while the
 * decoder must see the true end. Read first hands out the bytes left in pending, then decodes
 * straight into the caller's buffer. It decodes aside into pending only when less than one frame
 * is wanted.
 */
#include "engine/sound/SoundFileReaderOGG.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/files/FileBinary.h"
#include "engine/files/FileManager.h"
#include "engine/kernel/Error.h"

namespace VarnelEngine {

SoundFileReaderOGG::SoundFileReaderOGG(FileManager* fileManager, const std::string& fileName,
                                       MessageManager* messageManager)
    : SoundFileReader(fileManager, fileName, messageManager) {
    // Without a file manager nothing can be opened, so this fails like a missing file.
    if (!fileManager) {
        throw FileError("Failed to open \"" + path + "\" file");
    }
    file = fileManager->OpenBinary(path, false, false);
    OpenDecoder();
}

SoundFileReaderOGG::SoundFileReaderOGG(std::unique_ptr<FileBinary> opened,
                                       const std::string& filePath, MessageManager* messageManager)
    : SoundFileReader(nullptr, filePath, messageManager) {
    // The path is used exactly as given; the data path that the base constructor built is
    // discarded.
    path = filePath;
    file = std::move(opened);
    OpenDecoder();
}

SoundFileReaderOGG::~SoundFileReaderOGG() {
    if (decoderOpen) {
        ov_clear(&vorbisFile);
    }
}

void SoundFileReaderOGG::OpenDecoder() {
    // The callbacks receive this object as their source; CloseCallback does nothing, because the
    // unique_ptr owns the file.
    const ov_callbacks callbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};
    // A failed open releases the decoder state itself.
    if (ov_open_callbacks(this, &vorbisFile, nullptr, 0, callbacks) < 0) {
        throw FileError(LoadError("incorrect format"));
    }
    decoderOpen = true;
    vorbis_info* info = ov_info(&vorbisFile, -1);
    ogg_int64_t samples = ov_pcm_total(&vorbisFile, -1);
    // Only mono and stereo are accepted, matching the interleaved PCM that the base class
    // describes.
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 || samples < 0) {
        ov_clear(&vorbisFile);
        decoderOpen = false;
        throw FileError(LoadError("incorrect format"));
    }
    channels = info->channels;
    sampleRate = int(std::min<long>(info->rate, INT_MAX));
    bitsPerSample = 16;
    // The size is frames × channels × 2 bytes: one second of stereo at 44100 Hz gives 44100 × 2 ×
    // 2 = 176400.
    dataSize = std::uint32_t(std::uint64_t(samples) * std::uint64_t(channels) * 2);
}

size_t SoundFileReaderOGG::ReadCallback(void* destination, size_t size, size_t count,
                                        void* source) {
    auto* reader = static_cast<SoundFileReaderOGG*>(source);
    // Once a seek has reached the end, no bytes are reported, so the decoder sees end of file.
    if (reader->pastEnd) {
        return 0;
    }
    int got = 0;
    // The request is clamped to INT_MAX, because the file reads an int count.
    reader->file->Read(int(std::min<size_t>(size * count, INT_MAX)), destination, &got);
    return size_t(got);
}

int SoundFileReaderOGG::SeekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<SoundFileReaderOGG*>(source);
    FileBinary& file = *reader->file;
    // While pastEnd is set, the file stands on its last byte, so the size is taken as the
    // position.
    ogg_int64_t current = reader->pastEnd ? file.GetSize() : file.GetPosition();
    ogg_int64_t target;
    int origin;
    switch (whence) {
        case SEEK_SET:
            origin = 0;
            target = offset;
            break;
        case SEEK_CUR:
            origin = 2;
            target = current + offset;
            break;
        case SEEK_END:
            origin = 1;
            // fseek counts forward from the end; the binary file counts back from it.
            target = file.GetSize() + offset;
            break;
        default:
            return -1;
    }
    // A target before the start or beyond int range fails with -1, and the file is not moved.
    if (target < 0 || target > INT_MAX) {
        return -1;
    }
    if (reader->pastEnd && whence == SEEK_CUR) {
        // The file stands on its last byte while the decoder is past it.
        file.Seek(int(target), 0);
    } else {
        // For example, with a 1000-byte file, SEEK_END with offset 0 seeks 0 back from the end,
        // and the target of 1000 sets pastEnd.
        file.Seek(int(whence == SEEK_END ? -offset : offset), origin);
    }
    // A target equal to the size counts as past the end.
    reader->pastEnd = target >= file.GetSize();
    return 0;
}

int SoundFileReaderOGG::CloseCallback(void*) {
    return 0;
}

long SoundFileReaderOGG::TellCallback(void* source) {
    auto* reader = static_cast<SoundFileReaderOGG*>(source);
    // This matches SeekCallback's view of the position, so the decoder's offsets agree with each
    // other.
    return reader->pastEnd ? reader->file->GetSize() : reader->file->GetPosition();
}

void SoundFileReaderOGG::Rewind() {
    // Leftover decoded bytes would otherwise be played before the start again.
    pending.clear();
    pendingStart = 0;
    ov_pcm_seek(&vorbisFile, 0);
}

void SoundFileReaderOGG::Read(void* destination, std::uint32_t count, std::uint32_t& bytesRead,
                              bool& atEnd) {
    auto* out = static_cast<char*>(destination);
    std::uint32_t got = 0;
    // Apart from a zero count, atEnd is set only when the decoder reports the end or an error, so
    // a Read that fills exactly to the end leaves it false until the next call.
    atEnd = count == 0;
    // Bytes left over from an earlier aside decode come out first, in order.
    if (pendingStart < pending.size()) {
        got = std::uint32_t(std::min<std::size_t>(count, pending.size() - pendingStart));
        std::memcpy(out, pending.data() + pendingStart, got);
        pendingStart += got;
    }
    const std::uint32_t frameBytes = std::uint32_t(channels) * 2;
    while (got < count) {
        int section = 0;
        // Less than one frame left: decode aside and keep the rest for the next Read.
        bool aside = count - got < frameBytes;
        if (aside) {
            pending.resize(4096);
            pendingStart = 0;
        }
        char* target = aside ? pending.data() : out + got;
        int want = aside ? int(pending.size()) : int(std::min<std::uint32_t>(count - got, INT_MAX));
        // The arguments ask for little-endian, 16-bit, signed samples.
        long result = ov_read(&vorbisFile, target, want, 0, 2, 1, &section);
        if (aside) {
            // pending is shrunk to what was actually decoded, so its size marks the end of the
            // valid bytes.
            pending.resize(result > 0 ? std::size_t(result) : 0);
            if (result > 0) {
                std::uint32_t n = std::min<std::uint32_t>(count - got, std::uint32_t(result));
                std::memcpy(out + got, pending.data(), n);
                pendingStart = n;
                got += n;
                continue;
            }
        }
        if (result == 0) {
            atEnd = true;
            break;
        }
        // A hole in the data is skipped, and decoding goes on.
        if (result == OV_HOLE) {
            continue;
        }
        if (result < 0) {
            // A damaged stream ends here rather than being retried forever.
            atEnd = true;
            break;
        }
        got += std::uint32_t(result);
    }
    bytesRead = got;
}

}  // namespace VarnelEngine
