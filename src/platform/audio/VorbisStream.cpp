/*
 * Reads a Vorbis file through stb_vorbis in pieces, keeping a short tail of decoded frames so that
 * slightly overlapping reads need no seek. Open validates the file and hands over an object that
 * owns the decoder. Read takes what it can from the tail, seeks only if the rest does not start at
 * next_, decodes, and rebuilds the tail for the following call.
 */
#include "platform/audio/VorbisStream.h"

#include <algorithm>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace plat {

struct VorbisStream::Decoder {
    stb_vorbis* v;
};

VorbisStream::~VorbisStream() {
    if (decoder_) stb_vorbis_close(decoder_->v);
    delete decoder_;
}

std::unique_ptr<VorbisStream> VorbisStream::Open(const std::string& file, std::string& why) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
    if (!v) {
        why = "not an Ogg Vorbis file (decoder error " + std::to_string(error) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const unsigned frames = stb_vorbis_stream_length_in_samples(v);
    if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0 || frames == 0) {
        stb_vorbis_close(v);
        why = "needs one or two channels and some samples";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<VorbisStream> s(new VorbisStream());
    s->decoder_ = new Decoder{v};
    s->frequency_ = int(info.sample_rate);
    s->channels_ = info.channels;
    s->frames_ = long(frames);
    return s;
}

int VorbisStream::Read(long start, int count, float* out) {
    if (count <= 0 || start < 0 || start >= frames_) return 0;
    const long first = start;
    const long oldNext = next_;
    const int oldTail = tailFrames_;
    // A copy, because tail_ is rewritten below while a short read still needs its older frames:
    // after 3 new frames, 5 of the 8 kept come from here.
    float old[kTail * 2];
    std::copy(tail_, tail_ + kTail * 2, old);
    int done = 0;
    if (start < next_ && next_ - start <= tailFrames_) {
        // The overlap with the last read comes from its kept end.
        const int k = int(std::min<long>(count, next_ - start));
        // With next_ at 1000, a full tail of 8 and a start of 998, `from` is 6: tail frames 6 and
        // 7 are copied and decoding goes on at 1000.
        const int from = tailFrames_ - int(next_ - start);
        std::copy(tail_ + from * channels_, tail_ + (from + k) * channels_, out);
        done = k;
        start += k;
    }
    if (done < count && start != next_) {
        if (!stb_vorbis_seek(decoder_->v, unsigned(start))) return done;
        next_ = start;
        // The old tail no longer ends at next_, so it must not serve as an overlap.
        tailFrames_ = 0;
    }
    while (done < count && next_ < frames_) {
        const int got = stb_vorbis_get_samples_float_interleaved(decoder_->v, channels_, out + done * channels_,
                                                                 (count - done) * channels_);
        // Ends the read early if the decoder gives nothing, though frames_ promised more; the
        // caller sees the smaller count.
        if (got <= 0) break;
        done += got;
        next_ += got;
    }
    // Keep the last frames before next_: from this read where it reached, else from the old tail.
    const long keepFrom = std::max(next_ - kTail, 0L);
    int kept = 0;
    for (long f = keepFrom; f < next_; ++f) {
        const float* src = nullptr;
        if (f >= first && f < first + done) {
            src = out + (f - first) * channels_;
        } else if (f < oldNext && f >= oldNext - oldTail) {
            src = old + (oldTail - (oldNext - f)) * channels_;
        } else {
            kept = 0;  // a gap: keep only what follows it
            continue;
        }
        std::copy(src, src + channels_, tail_ + kept * channels_);
        ++kept;
    }
    tailFrames_ = kept;
    return done;
}

}  // namespace plat
