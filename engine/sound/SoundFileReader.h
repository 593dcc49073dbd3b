#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace VarnelEngine {

class FileBinary;
class FileManager;
class MessageManager;

// Turns one sound file into raw PCM bytes: 8-bit unsigned or 16-bit signed little-endian,
// stereo interleaved left, right.
class SoundFileReader {
public:
    // path becomes the data path of fileName; the file itself is opened by the readers.
    SoundFileReader(FileManager* fileManager, const std::string& fileName,
                    MessageManager* messageManager);
    virtual ~SoundFileReader();

    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    virtual void Rewind() = 0;
    // Never throws; a count of 0 reports atEnd.
    virtual void Read(void* destination, std::uint32_t count, std::uint32_t& bytesRead,
                      bool& atEnd) = 0;

    const std::string& GetFileName() const { return fileName; }
    const std::string& GetPath() const { return path; }
    std::uint32_t GetDataSize() const { return dataSize; }
    int GetChannels() const { return channels; }
    int GetBitsPerSample() const { return bitsPerSample; }
    int GetSampleRate() const { return sampleRate; }

    // The reader for a file name by its extension; an empty name, an unknown type or a
    // broken file gives the empty reader, with the failure logged.
    static std::unique_ptr<SoundFileReader> Open(FileManager* fileManager,
                                                 MessageManager* messageManager,
                                                 const std::string& fileName);
    // The file name a sound of the given stem ("audio\menu\click.") is loaded from: a
    // loose or packed WAV under data overrides the shipped Ogg. The one rule for the game,
    // its loaders and the content audit.
    static std::string ChooseFile(const FileManager* fileManager, const std::string& stem);

protected:
    std::string LoadError(const std::string& reason) const;

    MessageManager* messageManager;
    FileManager* fileManager;
    std::string fileName;
    std::string path;
    std::unique_ptr<FileBinary> file;
    std::uint32_t dataSize = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int sampleRate = 0;
};

}  // namespace VarnelEngine
