#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/core/Transform.h"

namespace plat {
namespace {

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
    const float angle = (side + 1) * 0.25f * 3.14159265f;
    const float norm = 1.41421356f;  // centre stays at full volume on both sides
    return {gain * std::cos(angle) * norm, gain * std::sin(angle) * norm};
}

// Adds `frames` output frames of one voice's piece, linear between the clip's samples.
void AddVoice(const AudioSource::Heard& h, float left, float right, int frames, float* out) {
    const AudioClip& clip = *h.clip;
    const std::vector<float>& data = clip.data();
    const int channels = clip.channels();
    const long clipFrames = long(data.size()) / channels;
    if (clipFrames == 0 || frames == 0) return;
    const double start = h.from * clip.frequency();
    const double perFrame = h.step * clip.frequency() / frames;
    for (int i = 0; i < frames; ++i) {
        double pos = start + perFrame * i;
        if (h.loop) {
            pos = std::fmod(pos, double(clipFrames));
        } else if (pos >= double(clipFrames)) {
            break;
        }
        const long a = long(pos);
        const long b = a + 1 < clipFrames ? a + 1 : (h.loop ? 0 : a);
        const float t = float(pos - double(a));
        const float* pa = &data[size_t(a) * size_t(channels)];
        const float* pb = &data[size_t(b) * size_t(channels)];
        const float l = pa[0] + (pb[0] - pa[0]) * t;
        const float r = channels > 1 ? pa[1] + (pb[1] - pa[1]) * t : l;
        out[2 * i] += l * left;
        out[2 * i + 1] += r * right;
    }
}

}  // namespace

AudioMixer::AudioMixer(int rate) : rate_(rate > 0 ? rate : 48000) {
    out_.reserve(size_t(kMaxFrameSeconds * rate_ + 2) * 2);
}

float AudioMixer::Attenuation(float distance) {
    if (!std::isfinite(distance)) return 0;
    return distance <= kMinDistance ? 1.0f : kMinDistance / distance;
}

const std::vector<float>& AudioMixer::Mix(const std::vector<AudioSource*>& sources,
                                          const AudioListener* listener, float masterVolume, double dt) {
    carry_ += std::clamp(std::isfinite(dt) ? dt : 0.0, 0.0, kMaxFrameSeconds) * rate_;
    const int frames = int(carry_);
    carry_ -= frames;
    out_.assign(size_t(frames) * 2, 0.0f);
    const float master = std::clamp(std::isfinite(masterVolume) ? masterVolume : 1.0f, 0.0f, 1.0f);
    for (const AudioSource* s : sources) {
        if (s->mute || s->heard().empty()) continue;
        const float volume = std::clamp(std::isfinite(s->volume) ? s->volume : 0.0f, 0.0f, 1.0f) * master;
        if (volume <= 0) continue;
        const Gains g = SpatialGains(*s, listener);
        for (const AudioSource::Heard& h : s->heard()) {
            if (!h.clip) continue;
            const float v = volume * (std::isfinite(h.volumeScale) ? std::max(h.volumeScale, 0.0f) : 0.0f);
            AddVoice(h, g.left * v, g.right * v, frames, out_.data());
        }
    }
    return out_;
}

}  // namespace plat
