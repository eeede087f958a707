/*
 * Encodes one channel of float samples with libvorbisenc and writes them as a single Ogg stream.
 * Chunks of samples go into the analysis state, come out as blocks, become packets in the bitrate
 * manager and leave the Ogg stream as pages. The flag `ok` carries a failed open or write down to
 * the end, so writing stops but the library state is still cleared.
 */
#include "OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

struct File {
    std::FILE* f;
    ~File() {
        if (f) std::fclose(f);
    }
};

bool WritePage(std::FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, size_t(page.header_len), f) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), f) == size_t(page.body_len);
}

}  // namespace

bool OggVorbisWriter::Write(const std::string& path, const std::vector<float>& samples, int rate, float quality,
                            std::string& why) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Nothing else is set up yet, so a refusal has only `vi` to clear, and a file already at
    // `path` is not truncated.
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        why = "the encoder refuses that rate and quality";
        return false;
    }
    File out{std::fopen(path.c_str(), "wb")};
    bool ok = out.f != nullptr;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "korvane-musicgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4b4f5256);  // a fixed serial: the same samples give the same file
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing closes the page after the three headers, because Vorbis audio has to start on a
    // fresh page.
    ogg_page page;
    while (ok && ogg_stream_flush(&os, &page) != 0) ok = WritePage(out.f, page);

    constexpr size_t kChunk = 4096;
    size_t at = 0;
    bool ended = false;
    // 10000 samples go in as 4096, 4096 and 1808, then a pass with n = 0 marks the end. Empty
    // input goes straight to that mark.
    while (ok && !ended) {
        const size_t n = std::min(kChunk, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[at + i];
            vorbis_analysis_wrote(&vd, int(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ok && ogg_stream_pageout(&os, &page) != 0) {
                    ok = WritePage(out.f, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0) ended = true;
    }
    while (ok && ogg_stream_flush(&os, &page) != 0) ok = WritePage(out.f, page);
    // The block and the analysis state go before `vi`, which the analysis state points to.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (!ok) why = "cannot write " + path;
    return ok;
}
