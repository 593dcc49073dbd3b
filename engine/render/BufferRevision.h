#pragma once

#include <atomic>
#include <cstdint>

namespace VarnelEngine {

// What a backend that keeps its own copy of a vertex or index buffer needs to know whether
// that copy is still good: a serial no other buffer of the process shares, and a revision
// that moves with every write.
class BufferRevision {
public:
    BufferRevision() : serial(NextSerial()) {}
    // A copy is another buffer.
    BufferRevision(const BufferRevision&) : serial(NextSerial()) {}
    BufferRevision& operator=(const BufferRevision&) {
        Touch();
        return *this;
    }

    std::uint64_t GetSerial() const { return serial; }
    std::uint64_t GetRevision() const { return revision; }
    void Touch() { ++revision; }

private:
    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    std::uint64_t serial;
    std::uint64_t revision = 0;
};

}  // namespace VarnelEngine
