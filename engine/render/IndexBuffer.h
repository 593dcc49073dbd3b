#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/BufferRevision.h"

namespace VarnelEngine {

// Indices in system memory, 32-bit from 65536 indices on, else 16-bit.
class IndexBuffer {
public:
    static constexpr unsigned kWideThreshold = 65536;

    IndexBuffer(unsigned usage, unsigned indexCount);
    virtual ~IndexBuffer() = default;
    virtual void* Lock(unsigned start, unsigned count);
    virtual void Unlock() {
        locked = false;
        written.Touch();
    }
    virtual void Prepare() {}

    // Smallest index and range (largest − smallest + 1) over the first count indices.
    void UpdateRange();

    unsigned GetIndex(unsigned i) const;
    void SetIndex(unsigned i, unsigned value);
    // Indices in use, at most the capacity; marks the range dirty.
    void SetCount(unsigned n);

    unsigned GetUsage() const { return usage; }
    void SetUsage(unsigned u) { usage = u; }
    bool IsWide() const { return wide; }
    unsigned GetIndexSize() const { return indexSize; }
    unsigned GetCapacity() const { return capacity; }
    unsigned GetCount() const { return count; }
    bool IsLocked() const { return locked; }
    unsigned GetLockStart() const { return lockStart; }
    unsigned GetLockCount() const { return lockCount; }
    bool IsRangeDirty() const { return rangeDirty; }
    unsigned GetMinIndex() const { return minIndex; }
    unsigned GetIndexRange() const { return indexRange; }
    const std::uint8_t* GetData() const { return data.data(); }
    std::uint8_t* GetData() {
        written.Touch();
        return data.data();
    }
    // Serial and revision: whether a copy made of the buffer is still good.
    const BufferRevision& Written() const { return written; }

protected:
    unsigned usage;
    bool wide;
    unsigned indexSize;
    unsigned capacity;
    unsigned count;
    std::vector<std::uint8_t> data;
    bool locked = false;
    unsigned lockStart = 0, lockCount = 0;
    bool rangeDirty = true;
    unsigned minIndex = 0, indexRange = 0;
    BufferRevision written;
};

}  // namespace VarnelEngine
