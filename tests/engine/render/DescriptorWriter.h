/*
 * Assembles descriptor byte streams in memory for tests. File writes a length word, a five-byte
 * tag, the version and flags, a fixed block of numbers and then each stage, all through the U32,
 * F32, Str and Raw appenders. It patches the length word only at the end, because the total is
 * known only then. Animated fills the frame, rate and grid fields of one stage.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace DewdropTesting {

// Writes descriptor files the way the content tools do.
class DescriptorWriter {
public:
    // Numbers go in the host's byte order, four bytes each.
    void U32(std::uint32_t v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void Str(const std::string& text) {
        // The length byte counts the terminating zero: "ab" is written as 3, 'a', 'b', 0.
        bytes.push_back(std::uint8_t(text.size() + 1));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    void Raw(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }

    struct StageFields {
        std::uint32_t flags = 0, kind = 0, frames = 0;
        float fps = 0;
        std::uint32_t columns = 1, rows = 1;
        std::string colour = "tex.jpg", opacity;
    };

    static std::vector<std::uint8_t> File(std::uint32_t flags,
                                          const std::vector<StageFields>& stages,
                                          std::uint32_t version = 211) {
        DescriptorWriter w;
        w.U32(0);
        w.Raw("VESRF", 5);
        w.U32(version);
        w.U32(flags);
        for (int i = 0; i < 16; ++i) {
            w.F32(i < 12 ? 1.0f : (i == 15 ? 1.0f : 0.0f));
        }
        w.F32(0.5f);
        w.U32(7);
        w.U32(4);
        w.U32(5);
        w.U32(std::uint32_t(stages.size()));
        for (const StageFields& s : stages) {
            w.U32(s.flags);
            w.U32(s.kind);
            // Frame count and rate are present only for a non-zero kind, and column and row counts
            // only for kind 1, so a reader must take the same branches.
            if (s.kind != 0) {
                w.U32(s.frames);
                w.F32(s.fps);
            }
            if (s.kind == 1) {
                w.U32(s.columns);
                w.U32(s.rows);
            }
            w.Str(s.colour);
            w.Str(s.opacity);
            w.U32(1);
            w.U32(0);
            w.F32(2);
            w.F32(3);
            w.F32(0.25f);
            w.F32(0.5f);
        }
        // The size covers the whole stream, the length word included.
        const std::uint32_t size = std::uint32_t(w.bytes.size());
        std::memcpy(w.bytes.data(), &size, 4);
        return w.bytes;
    }

    std::vector<std::uint8_t> bytes;
};

using Fields = DescriptorWriter::StageFields;

inline Fields Animated(std::uint32_t kind, std::uint32_t frames, float fps,
                       std::uint32_t columns = 1, std::uint32_t rows = 1) {
    Fields fields;
    fields.kind = kind;
    fields.frames = frames;
    fields.fps = fps;
    fields.columns = columns;
    fields.rows = rows;
    return fields;
}

}  // namespace DewdropTesting
