/*
 * Encodes Audio buffers as Ogg Vorbis in memory with libvorbis, and decodes such a file back to
 * measure its peak. EncodeVorbis writes the three header packets, feeds the frames in chunks,
 * marks the end of the stream, and gathers every page into one byte vector. DecodedPeak reads that
 * vector through vorbisfile callbacks, with Memory holding the read position.
 */
#include "tools/audio/VorbisEncoder.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace AudioTool {

namespace {

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

struct Memory {
    const std::vector<std::uint8_t>* bytes;
    std::size_t position = 0;
};

std::size_t ReadMemory(void* to, std::size_t size, std::size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    // Never reads past the end of the vector. At the end it returns 0, which vorbisfile treats as
    // end of file.
    std::size_t n = std::min(size * count, m->bytes->size() - m->position);
    std::copy_n(m->bytes->data() + m->position, n, static_cast<std::uint8_t*>(to));
    m->position += n;
    // Counts whole items, as fread does.
    return size ? n / size : 0;
}

}  // namespace

double DecodedPeak(const std::vector<std::uint8_t>& file) {
    Memory memory{&file};
    // Only a read callback is given, so vorbisfile sees a stream it cannot seek in and reads it
    // straight through.
    ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
    OggVorbis_File vf;
    if (ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks) != 0) {
        throw std::runtime_error("the encoded file does not decode");
    }
    double peak = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) {
            break;
        }
        // A negative result reports a gap in the data; that packet is skipped and decoding goes
        // on.
        if (n < 0) {
            continue;
        }
        // ov_read_float returns one array of floats per channel. The peak is taken over all of
        // them.
        for (int c = 0; c < ov_info(&vf, -1)->channels; ++c) {
            for (long i = 0; i < n; ++i) {
                peak = std::max(peak, static_cast<double>(std::fabs(pcm[c][i])));
            }
        }
    }
    ov_clear(&vf);
    return peak;
}

std::vector<std::uint8_t> EncodeVorbis(const Audio& audio, float quality, int serial) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, audio.channels, audio.rate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refused the format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::vector<std::uint8_t> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing puts the headers on pages of their own before any audio, as the Ogg Vorbis format
    // requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        Append(out, page);
    }

    const std::size_t frames = audio.Frames();
    const std::size_t chunk = 4096;
    bool done = false;
    for (std::size_t at = 0; !done;) {
        // Takes up to 4096 frames at a time. Once all frames are in, n is 0, and that pass signals
        // the end of the stream.
        std::size_t n = std::min(chunk, frames - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                for (int c = 0; c < audio.channels; ++c) {
                    // The encoder wants planar buffers, so the interleaved samples are split into
                    // channels here.
                    buffer[c][i] = audio.samples[(at + i) * audio.channels + c];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        }
        // Drains every block the encoder can finish, and every packet of each block, before the
        // next chunk goes in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) {
                        done = true;
                    }
                }
            }
        }
        // After the end-of-stream pass nothing more comes in, so the loop stops even if no
        // end-of-stream page has come out yet; the flush below writes whatever is left.
        if (n == 0) {
            done = true;
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        Append(out, page);
    }

    // Released in the reverse order of initialisation.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace AudioTool
