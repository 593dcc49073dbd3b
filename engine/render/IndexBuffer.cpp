/*
 * Keeps indices in one byte vector sized at construction, two bytes each below kWideThreshold
 * indices and four from there on, read and written through memcpy so no alignment is assumed. Lock
 * hands out a pointer into those same bytes, while SetIndex writes one index; both touch the
 * revision and mark the range dirty. UpdateRange then scans the first count indices for the
 * smallest one and the span they cover.
 */
#include "engine/render/IndexBuffer.h"

#include <algorithm>
#include <cstring>

namespace VarnelEngine {

IndexBuffer::IndexBuffer(unsigned usage, unsigned indexCount)
    : usage(usage),
      wide(indexCount >= kWideThreshold),
      indexSize(wide ? 4 : 2),
      capacity(indexCount),
      count(indexCount),
      data(static_cast<std::size_t>(indexCount) * indexSize, 0) {}

void* IndexBuffer::Lock(unsigned start, unsigned n) {
    lockStart = start;
    lockCount = n;
    locked = true;
    written.Touch();
    rangeDirty = true;
    // A start past the capacity yields the end of the data; the count is only recorded, not
    // checked against the size.
    return data.data() + static_cast<std::size_t>(std::min(start, capacity)) * indexSize;
}

unsigned IndexBuffer::GetIndex(unsigned i) const {
    if (wide) {
        std::uint32_t v;
        std::memcpy(&v, data.data() + static_cast<std::size_t>(i) * 4, 4);
        return v;
    }
    std::uint16_t v;
    std::memcpy(&v, data.data() + static_cast<std::size_t>(i) * 2, 2);
    return v;
}

void IndexBuffer::SetIndex(unsigned i, unsigned value) {
    written.Touch();
    if (wide) {
        std::uint32_t v = value;
        std::memcpy(data.data() + static_cast<std::size_t>(i) * 4, &v, 4);
    } else {
        // Narrow buffers keep only the low 16 bits, so 70000 would be stored as 4464.
        std::uint16_t v = static_cast<std::uint16_t>(value);
        std::memcpy(data.data() + static_cast<std::size_t>(i) * 2, &v, 2);
    }
    rangeDirty = true;
}

void IndexBuffer::SetCount(unsigned n) {
    count = std::min(n, capacity);
    rangeDirty = true;
}

void IndexBuffer::UpdateRange() {
    if (count == 0) {
        // No indices in use: both the minimum and the range read as zero.
        minIndex = indexRange = 0;
    } else {
        unsigned lo = GetIndex(0), hi = lo;
        for (unsigned i = 1; i < count; ++i) {
            unsigned v = GetIndex(i);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        minIndex = lo;
        // Indices 3, 7, 5 give minIndex 3 and indexRange 7 − 3 + 1 = 5.
        indexRange = hi - lo + 1;
    }
    rangeDirty = false;
}

}  // namespace VarnelEngine
