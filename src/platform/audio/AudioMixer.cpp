/*
 * Mixes what a list of sources plays during one time step into interleaved stereo floats. Mix
 * turns the elapsed time into a whole number of output frames, works out left and right gains for
 * each audible source, then adds its feed and its heard pieces. Clips in memory and streamed clips
 * differ in how samples are fetched, but both end in AddPiece, which resamples them to the output
 * rate. The fraction of a frame left over is carried from call to call, so steps must be mixed in
 * order.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SampleFeed.h"
#include "platform/audio/VorbisStream.h"
#include "platform/engine/core/Transform.h"

namespace plat {
namespace {

// The longest step mixed in one call; time beyond it is dropped, not caught up later.
constexpr double kMaxFrameSeconds = 0.25;

struct Gains {
    float left, right;
};

Gains SpatialGains(const AudioSource& s, const AudioListener* listener) {
    const float blend = std::clamp(std::isfinite(s.spatialBlend) ? s.spatialBlend : 0.0f, 0.0f, 1.0f);
    if (blend <= 0 || !listener) return {1, 1};
    const Transform* from = listener->transform();
    const Vector3 offset = s.transform()->position() - from->position();
    const float distance = offset.magnitude();
    const float gain = (1 - blend) + blend * AudioMixer::Attenuation(distance);
    // Equal-power pan by how far to the listener's side the source sits.
    const float side = distance > 1e-4f ? Vector3::Dot(offset / distance, from->right()) * blend : 0.0f;
    // Side runs from -1 (left) to 1 (right), giving an angle from 0 to a quarter turn. Centred,
    // both cosine and sine are 0.707, which the norm brings back to 1; fully right, the left gain
    // is about 0 and the right about 1.41.
    const float angle = (side + 1) * 0.25f * 3.14159265f;
    const float norm = 1.41421356f;  // centre stays at full volume on both sides
    return {gain * std::cos(angle) * norm, gain * std::sin(angle) * norm};
}

// Adds `frames` output frames of a piece of clip, linear between its samples; `at(frame, channel)`
// reads a sample of the `clipFrames` there are.
template <class At>
void AddPiece(const At& at, long clipFrames, int channels, bool loop, double start, double perFrame, float left,
              float right, int frames, float* out) {
    if (clipFrames == 0 || frames == 0) return;
    for (int i = 0; i < frames; ++i) {
        double pos = start + perFrame * i;
        if (loop) {
            pos = std::fmod(pos, double(clipFrames));
        } else if (pos >= double(clipFrames)) {
            break;
        }
        const long a = long(pos);
        // The neighbour to blend towards. At position 99.5 of a 100-frame clip, a loop blends
        // frame 99 with frame 0, so the seam is smooth; otherwise frame 99 is blended with itself,
        // which avoids reading past the end.
        const long b = a + 1 < clipFrames ? a + 1 : (loop ? 0 : a);
        const float t = float(pos - double(a));
        const float la = at(a, 0), lb = at(b, 0);
        const float l = la + (lb - la) * t;
        // A mono clip feeds the same value to both sides; channels past the second are not read.
        float r = l;
        if (channels > 1) {
            const float ra = at(a, 1), rb = at(b, 1);
            r = ra + (rb - ra) * t;
        }
        out[2 * i] += l * left;
        out[2 * i + 1] += r * right;
    }
}

void AddVoice(const AudioSource::Heard& h, float left, float right, int frames, float* out) {
    const AudioClip& clip = *h.clip;
    const std::vector<std::int16_t>& data = clip.data();
    const int channels = clip.channels();
    const auto at = [&](long f, int c) { return float(data[size_t(f) * size_t(channels) + size_t(c)]) * (1.0f / 32768); };
    AddPiece(at, long(data.size()) / channels, channels, h.loop, h.from * clip.frequency(),
             h.step * clip.frequency() / std::max(frames, 1), left, right, frames, out);
}

// A streamed clip: the frames the piece spans are decoded into `window` (wrapping when it loops),
// then mixed like a clip in memory.
void AddStreamedVoice(const AudioSource::Heard& h, VorbisStream& stream, std::vector<float>& window, float left,
                      float right, int frames, float* out) {
    const long length = stream.frames();
    const int channels = stream.channels();
    const double start = h.from * stream.frequency();
    const double span = h.step * stream.frequency();
    const long first = long(start);
    // The two extra frames cover the fractional start and the right-hand neighbour. With start
    // 10.7 and span 4.5, positions stay below 15.2, so frames 10 to 16 are needed: 5 + 2 = 7.
    const long need = long(std::ceil(span)) + 2;
    if (length <= 0 || need <= 0) return;
    if (window.size() < size_t(need) * size_t(channels)) window.resize(size_t(need) * size_t(channels));
    long filled = 0;
    long pos = h.loop ? first % length : first;
    // A looping clip goes back to frame 0 at its end, as often as a short clip needs to fill the
    // window. A piece that starts past the end of a clip that does not loop decodes nothing and
    // adds nothing.
    while (filled < need && pos < length) {
        const int got = stream.Read(pos, int(std::min(need - filled, length - pos)),
                                    window.data() + filled * channels);
        if (got <= 0) break;
        filled += got;
        pos += got;
        if (pos >= length && h.loop) pos = 0;
    }
    const auto at = [&](long f, int c) { return window[size_t(f) * size_t(channels) + size_t(c)]; };
    // The window is already unrolled, so it is mixed without looping, and positions count from its
    // first frame: a start of 10.7 becomes 0.7.
    AddPiece(at, filled, channels, false, start - double(first), span / std::max(frames, 1), left, right, frames,
             out);
}

}  // namespace

AudioMixer::AudioMixer(int rate) : rate_(rate > 0 ? rate : 48000) {
    // Room for the longest step plus the carried fraction, in stereo, so Mix does not have to
    // reallocate its output.
    out_.reserve(size_t(kMaxFrameSeconds * rate_ + 2) * 2);
    // A streamed stereo clip at 48 kHz and up to double speed needs no more.
    window_.resize(size_t(kMaxFrameSeconds * 48000 * 2 + 4) * 2);
}

// Full volume up to the minimum distance, then inversely proportional: twice that distance gives
// half the gain.
float AudioMixer::Attenuation(float distance) {
    if (!std::isfinite(distance)) return 0;
    return distance <= kMinDistance ? 1.0f : kMinDistance / distance;
}

const std::vector<float>& AudioMixer::Mix(const std::vector<AudioSource*>& sources,
                                          const AudioListener* listener, float masterVolume, double dt) {
    // Steps rarely come to whole frames, and dropping the fraction would make the output fall
    // behind. At 44100 Hz a step of 1/128 s is 344.53 frames: the first call gives 344 and the
    // second 345.
    carry_ += std::clamp(std::isfinite(dt) ? dt : 0.0, 0.0, kMaxFrameSeconds) * rate_;
    const int frames = int(carry_);
    carry_ -= frames;
    out_.assign(size_t(frames) * 2, 0.0f);
    const float master = std::clamp(std::isfinite(masterVolume) ? masterVolume : 1.0f, 0.0f, 1.0f);
    for (AudioSource* s : sources) {
        const bool fed = s->feed && !s->isPaused();
        // Skipped sources, here or for zero volume below, are passed over before MixInto, so their
        // feed is not asked for samples in this call.
        if (s->mute || (s->heard().empty() && !fed)) continue;
        const float volume = std::clamp(std::isfinite(s->volume) ? s->volume : 0.0f, 0.0f, 1.0f) * master;
        if (volume <= 0) continue;
        const Gains g = SpatialGains(*s, listener);
        if (fed) s->feed->MixInto(out_.data(), frames, rate_, g.left * volume, g.right * volume);
        for (const AudioSource::Heard& h : s->heard()) {
            if (!h.clip) continue;
            // The scale has no upper limit, so a piece may be boosted above its source's volume; a
            // negative or non-finite scale silences it.
            const float v = volume * (std::isfinite(h.volumeScale) ? std::max(h.volumeScale, 0.0f) : 0.0f);
            if (h.clip->streamed()) {
                // Only the source's own clip streams; a streamed one-shot would need a decoder
                // of its own and plays silent.
                VorbisStream* stream = h.clip == s->clip ? s->stream() : nullptr;
                if (stream) AddStreamedVoice(h, *stream, window_, g.left * v, g.right * v, frames, out_.data());
            } else {
                AddVoice(h, g.left * v, g.right * v, frames, out_.data());
            }
        }
    }
    return out_;
}

}  // namespace plat
