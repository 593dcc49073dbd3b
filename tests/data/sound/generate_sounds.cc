// Writes the Ogg Vorbis files of this folder. Not part of the build; rebuild them with
//   g++ -O2 -std=c++20 generate_sounds.cc -o /tmp/generate_sounds $(pkg-config --cflags --libs vorbisenc vorbis ogg)
//   (cd tests/data/sound && /tmp/generate_sounds)
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A quiet tone; `frames` per channel at `rate`.
bool WriteOgg(const char* path, int channels, int rate, long frames, float quality) {
    std::FILE* out = std::fopen(path, "wb");
    if (!out) {
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // 12345 is the serial number that every page of this logical stream carries.
    ogg_stream_init(&stream, 12345);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing puts the three header packets on pages of their own before any audio, because
    // Vorbis audio must start on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        std::fwrite(page.header, 1, page.header_len, out);
        std::fwrite(page.body, 1, page.body_len, out);
    }

    const long chunk = 1024;
    long done = 0;
    bool endOfStream = false;
    // Each pass feeds up to 1024 frames. Once all frames are fed, n drops to zero or below and
    // vorbis_analysis_wrote(0) marks the end of input. Later passes only drain the encoder until a
    // page with the end-of-stream flag has been written.
    while (!endOfStream) {
        long n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (long i = 0; i < n; ++i) {
                double t = double(done + i) / rate;
                for (int c = 0; c < channels; ++c) {
                    // Channel c gets a sine at 220 + 110·c Hz with amplitude 0.2, so the
                    // three-channel file holds 220, 330 and 440 Hz. t counts seconds from the
                    // first frame.
                    buffer[c][i] = float(0.2 * std::sin(2.0 * M_PI * (220.0 + 110.0 * c) * t));
                }
            }
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // A null packet hands the block to bitrate management, whose flushpacket loop below
            // yields the finished packets.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (!endOfStream && ogg_stream_pageout(&stream, &page) != 0) {
                    std::fwrite(page.header, 1, page.header_len, out);
                    std::fwrite(page.body, 1, page.body_len, out);
                    endOfStream = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    std::fclose(out);
    return true;
}

}  // namespace

int main() {
    // Frames divided by rate give the lengths: 441000/44100 = 10 s, 11025/22050 = 0.5 s and
    // 2205/22050 = 0.1 s. The && chain stops at the first failure, and the exit code becomes 1.
    bool ok = WriteOgg("tone_10s_stereo_44100.ogg", 2, 44100, 441000, -0.1f) &&
              WriteOgg("tone_short_mono_22050.ogg", 1, 22050, 11025, -0.1f) &&
              WriteOgg("tone_three_channels.ogg", 3, 22050, 2205, -0.1f);
    return ok ? 0 : 1;
}
