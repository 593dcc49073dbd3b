#pragma once

#include <memory>
#include <string>
#include <vector>

namespace VarnelEngine {

class SoundBuffer;
class SoundSystem;

// Keeps every buffer; sounds of one short file share its sample data.
class SoundBufferManager {
public:
    explicit SoundBufferManager(SoundSystem* soundSystem);
    ~SoundBufferManager();

    SoundBufferManager(const SoundBufferManager&) = delete;
    SoundBufferManager& operator=(const SoundBufferManager&) = delete;

    SoundBuffer* GetBuffer(const std::string& fileName);
    void Release(SoundBuffer* buffer);
    // Streaming refills, once per frame.
    void Update();

    std::size_t GetCount() const;
    // Registered buffers in slot order.
    std::vector<SoundBuffer*> GetBuffers() const;

private:
    SoundSystem* soundSystem;
    // A released buffer leaves an empty slot for the next one.
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
};

}  // namespace VarnelEngine
