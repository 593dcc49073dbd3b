/*
 * Encodes float samples as sound files. Wav writes a RIFF header followed by clamped 16-bit PCM.
 * Ogg drives libvorbis and libogg by hand: it writes the three header packets on pages of their
 * own, feeds the samples in chunks of 4096 frames, and after each chunk drains finished blocks
 * into packets and packets into pages. Both functions call Check first, so a bad channel count, a
 * zero rate or a partial frame fails before any encoder state exists.
 */
#include "tools/contentlib/SoundWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/contentlib/BinaryWriter.h"

namespace ContentTools {

namespace {

// Whole frames only: in stereo, 5 samples would end halfway through a frame and fail, while 6
// samples pass.
void Check(uint32_t channels, uint32_t rate, size_t samples) {
    if (channels < 1 || channels > 2 || rate == 0 || samples % channels != 0) {
        throw std::invalid_argument("sound: one or two channels, whole frames, a sample rate");
    }
}

}  // namespace

std::vector<uint8_t> SoundWriter::Wav(const std::vector<float>& samples, uint32_t channels,
                                      uint32_t rate) {
    Check(channels, rate, samples.size());
    // Two bytes per sample whatever the channel count. For example, 1000 stereo samples (500
    // frames) give 2000 data bytes.
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    BinaryWriter out;
    out.Bytes("RIFF", 4);
    // The RIFF size counts everything after this field, which is the 36 header bytes that follow
    // plus the sample data.
    out.U32(36 + dataBytes);
    out.Bytes("WAVE", 4);
    out.Bytes("fmt ", 4);
    out.U32(16);
    out.U16(1);  // PCM
    out.U16(static_cast<uint16_t>(channels));
    out.U32(rate);
    // Byte rate and block align for 16-bit samples: at 22050 Hz in stereo this gives 88200 bytes
    // per second and 4 bytes per frame.
    out.U32(rate * channels * 2);
    out.U16(static_cast<uint16_t>(channels * 2));
    out.U16(16);
    out.Bytes("data", 4);
    out.U32(dataBytes);
    // Clamping before scaling keeps 1.5 at 32767 instead of overflowing int16. -1 maps to -32767,
    // never -32768. The cast to uint16 keeps the two's-complement bit pattern for U16.
    for (float s : samples) {
        out.U16(static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    }
    return out.Finish();
}

std::vector<uint8_t> SoundWriter::Ogg(const std::vector<float>& samples, uint32_t channels,
                                      uint32_t rate, float quality) {
    Check(channels, rate, samples.size());
    vorbis_info info;
    vorbis_info_init(&info);
    // A nonzero result means the encoder refused the settings. Only info exists at this point, so
    // it is the only thing cleared before the throw.
    if (vorbis_encode_init_vbr(&info, long(channels), long(rate), quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("sound: the Vorbis encoder refuses these settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x44657764);

    std::vector<uint8_t> out;
    ogg_page page;
    auto append = [&out](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    // All three Vorbis header packets go in first. Flushing ends their pages, so the first audio
    // packet starts on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(page);
    }

    const size_t frames = samples.size() / channels;
    const size_t chunk = 4096;
    size_t done = 0;
    bool finished = false;
    while (!finished) {
        // n becomes 0 once every frame has been handed over, and that pass tells the encoder the
        // stream ends instead of writing samples. With no samples at all, the very first pass is
        // already the end.
        const size_t n = std::min(chunk, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i) {
                for (uint32_t c = 0; c < channels; ++c) {
                    // Deinterleaves into the encoder's per-channel buffers: in stereo, interleaved
                    // sample 2i goes to channel 0 and sample 2i+1 to channel 1.
                    buffer[c][i] = samples[(done + i) * channels + c];
                }
            }
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // Once the end-of-stream page has come out, finished stops any further page output
                // and ends the outer loop.
                while (!finished && ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                    finished = ogg_page_eos(&page) != 0;
                }
            }
        }
        if (n == 0) {
            // Whatever the encoder still holds goes out with the end-of-stream page.
            while (ogg_stream_flush(&stream, &page) != 0) {
                append(page);
            }
            finished = true;
        }
    }
    // State is torn down in reverse order of setup. out already holds copies of every page's
    // bytes, so nothing returned points into the cleared stream.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace ContentTools
