#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VarnelEngine {

// What the frames cost the rasteriser: per presented frame, the draws, triangles, the bytes
// of buffers handed over and (on a backend that can count them) the fragments that passed
// every test. Off unless something installs one with RenderSystem::SetFrameStatistics; the
// overdraw benchmark does.
class FrameStatistics {
public:
    struct Frame {
        std::uint64_t samples = 0;  // fragments that passed, 0 where not counted
        unsigned draws = 0;
        unsigned triangles = 0;
        unsigned pixels = 0;  // the frame's size in pixels
        // Bytes of vertices and indices handed to the driver: with a driver that runs GL calls
        // on a thread of its own, what its queue cannot hold makes the game's thread wait.
        std::uint64_t uploaded = 0;
    };

    void AddDraw(unsigned triangles) {
        ++current.draws;
        current.triangles += triangles;
    }
    void AddUpload(std::uint64_t bytes) { current.uploaded += bytes; }
    // Closes the frame being counted.
    void EndFrame(std::uint64_t samples, unsigned pixels) {
        current.samples += samples;
        current.pixels = pixels;
        frames.push_back(current);
        current = Frame{};
    }
    const std::vector<Frame>& GetFrames() const { return frames; }

    // Where the fragments go, for finding what to cut: with this on, every draw is counted
    // by itself under a label (its texture and blending) instead of the frame as a whole.
    // The shares collect from frame fromFrame on.
    void SetPerDraw(bool on, std::size_t fromFrame = 0) {
        perDraw = on;
        sharesFrom = fromFrame;
    }
    bool IsPerDraw() const { return perDraw; }
    // shaded: fragments the draw shaded before any test, 0 where not counted.
    void AddDrawSamples(const std::string& label, std::uint64_t samples, std::uint64_t shaded = 0,
                        unsigned triangles = 0) {
        current.samples += samples;
        if (frames.size() < sharesFrom) {
            return;
        }
        Share& s = shares[label];
        s.samples += samples;
        s.shaded += shaded;
        s.triangles += triangles;
        ++s.draws;
    }
    struct Share {
        std::uint64_t samples = 0;
        std::uint64_t shaded = 0;
        std::uint64_t triangles = 0;
        unsigned draws = 0;
    };
    const std::map<std::string, Share>& GetShares() const { return shares; }

private:
    Frame current;
    std::vector<Frame> frames;
    bool perDraw = false;
    std::size_t sharesFrom = 0;
    std::map<std::string, Share> shares;
};

}  // namespace VarnelEngine
