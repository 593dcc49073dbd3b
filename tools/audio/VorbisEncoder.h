#pragma once

#include <cstdint>
#include <vector>

#include "tools/audio/Synth.h"

namespace AudioTool {

// Encodes samples as an Ogg Vorbis file in memory. The same samples, quality and serial give
// the same bytes.
std::vector<std::uint8_t> EncodeVorbis(const Audio& audio, float quality, int serial);
// The largest magnitude the file decodes to, in [0, 1]; lossy coding moves peaks a little.
double DecodedPeak(const std::vector<std::uint8_t>& file);

}  // namespace AudioTool
