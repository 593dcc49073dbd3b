#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"

namespace VarnelEngine {

class Config;
class FileManager;
class MessageManager;
class Sound;
class SoundBuffer;
class SoundBufferManager;
class SoundFileReader;
class Window;

// The sound device: makes sounds and buffers and holds the listener.
class SoundSystem {
public:
    using ReaderFactory = std::function<std::unique_ptr<SoundFileReader>(const std::string&)>;

    SoundSystem(MessageManager* messageManager, FileManager* fileManager, Config* config,
                Window* window, bool use3D);
    virtual ~SoundSystem();

    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Once per frame.
    virtual void Refresh() {}
    virtual std::unique_ptr<Sound> CreateSound(const std::string& fileName) = 0;
    // A new sound on the same file.
    virtual std::unique_ptr<Sound> CreateSound(const Sound& sound);
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(const std::string& fileName) = 0;
    // Shares the other buffer's sample data.
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(SoundBuffer& buffer) = 0;
    virtual void SetListenerPosition(const Vector3& position);
    virtual void SetListenerOrientation(const Vector3& front, const Vector3& top);
    virtual void ResetListener();

    // Set by the sound manager, which owns it.
    void SetBufferManager(SoundBufferManager* manager) { bufferManager = manager; }
    SoundBufferManager* GetBufferManager() const { return bufferManager; }

    // Opens the reader for a buffer; tests may supply their own readers.
    std::unique_ptr<SoundFileReader> OpenReader(const std::string& fileName);
    void SetReaderFactory(ReaderFactory factory) { readerFactory = std::move(factory); }

    MessageManager* GetMessageManager() const { return messageManager; }
    FileManager* GetFileManager() const { return fileManager; }
    bool GetUse3D() const { return use3D; }

protected:
    MessageManager* messageManager;
    FileManager* fileManager;
    Config* config;
    SoundBufferManager* bufferManager = nullptr;
    Vector3 listenerPosition{0, 0, 0};
    Vector3 listenerFront{0, 0, -1};
    Vector3 listenerTop{0, 1, 0};
    bool use3D;
    Window* window;

private:
    ReaderFactory readerFactory;
};

}  // namespace VarnelEngine
