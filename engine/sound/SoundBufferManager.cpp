/*
 * Owns every sound buffer in a vector of slots. GetBuffer makes a new buffer on each call: it
 * shares the sample data of an existing non-streamed buffer with the same lowercased name, or
 * loads the file through the sound system when there is none. Release empties a slot, and a later
 * GetBuffer fills the first empty slot before it grows the vector. Update runs the streaming
 * upkeep of each live buffer, and the destructor frees slots from last to first.
 */
#include "engine/sound/SoundBufferManager.h"

#include <algorithm>

#include "engine/kernel/StringUtils.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundSystem.h"

namespace VarnelEngine {

SoundBufferManager::SoundBufferManager(SoundSystem* soundSystem) : soundSystem(soundSystem) {}

SoundBufferManager::~SoundBufferManager() {
    // Duplicates go before the buffers whose data they share.
    for (auto it = buffers.rbegin(); it != buffers.rend(); ++it) {
        it->reset();
    }
}

SoundBuffer* SoundBufferManager::GetBuffer(const std::string& fileName) {
    // Names are compared lowercased, so "Click.WAV" and "click.wav" find the same source.
    std::string name = ToLower(fileName);
    std::unique_ptr<SoundBuffer> made;
    for (auto& buffer : buffers) {
        // A streamed buffer never serves as a source, so each request for a streamed file reads
        // that file again.
        if (buffer && buffer->GetFileName() == name && !buffer->IsStreamed()) {
            made = soundSystem->CreateBuffer(*buffer);
            break;
        }
    }
    if (!made) {
        made = soundSystem->CreateBuffer(name);
    }
    // The pointer is taken before the move, which leaves made empty.
    SoundBuffer* result = made.get();
    // Reusing the first null slot keeps the vector from growing while buffers are released and
    // made again.
    auto slot = std::find(buffers.begin(), buffers.end(), nullptr);
    if (slot != buffers.end()) {
        *slot = std::move(made);
    } else {
        buffers.push_back(std::move(made));
    }
    return result;
}

void SoundBufferManager::Release(SoundBuffer* buffer) {
    if (!buffer) {
        return;
    }
    for (auto& slot : buffers) {
        if (slot.get() == buffer) {
            // The buffer is destroyed here, and the caller's pointer dangles afterwards; a pointer
            // that no slot holds is ignored.
            slot.reset();
            return;
        }
    }
}

void SoundBufferManager::Update() {
    for (auto& buffer : buffers) {
        if (buffer) {
            buffer->Update();
        }
    }
}

std::size_t SoundBufferManager::GetCount() const {
    // Empty slots are not counted, so this can be smaller than the vector's size.
    return std::size_t(std::count_if(buffers.begin(), buffers.end(),
                                     [](const auto& buffer) { return buffer != nullptr; }));
}

std::vector<SoundBuffer*> SoundBufferManager::GetBuffers() const {
    std::vector<SoundBuffer*> result;
    for (auto& buffer : buffers) {
        if (buffer) {
            result.push_back(buffer.get());
        }
    }
    return result;
}

}  // namespace VarnelEngine
