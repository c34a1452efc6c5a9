/*
 * Samples are pulled through a callback in chunks, turned by libvorbis into blocks and then
 * packets, and packed by libogg into pages that go to the file. The three header packets go out
 * before any audio. The loop ends at the page marked end of stream, and one flag carries write
 * failures to the result.
 */
#pragma once
// Writes Ogg Vorbis files from samples made on the spot: the build's
// song generator and the audio tests both use it.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace lirik::ogg {

// sample(channel, frame) gives a value in [-1, 1]. The stream serial is
// fixed, so the same samples always make the same file. False when the
// file cannot be written whole.
template <class Sample>
bool write(const std::filesystem::path& file, int rate, int channels, long frames, Sample&& sample,
           int serial = 1) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "lirik");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    bool ok = true;
    // A failed write leaves ok false and skips later writes, but encoding runs on to its end so
    // the cleanup below is still reached.
    auto write_page = [&](const ogg_page& og) {
        ok = ok && std::fwrite(og.header, 1, og.header_len, f) == static_cast<size_t>(og.header_len) &&
             std::fwrite(og.body, 1, og.body_len, f) == static_cast<size_t>(og.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing forces the headers out even if the page is not full, so audio starts on a fresh
    // page, as Vorbis in Ogg requires.
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) write_page(og);

    const long step = 4096;
    long done = 0;
    bool eos = false;
    while (!eos) {
        // For 10000 frames n is 4096, 4096, 1808, then 0.
        long n = std::min(step, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buf[c][i] = sample(c, done + i);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            // Zero samples tell libvorbis the input is over; it then marks the last packet, which
            // sets eos below.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    write_page(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose comes first so the file is closed even when ok is false; it also flushes buffered
    // bytes, so its failure counts.
    return std::fclose(f) == 0 && ok;
}

} // namespace lirik::ogg
