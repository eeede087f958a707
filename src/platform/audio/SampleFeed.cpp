/*
 * A ring buffer between a producer of mono samples and a stereo mixer, resampling linearly on the
 * way out. Push fills it and starts playback once enough waits; MixInto consumes it and stops
 * playback when fewer than two samples remain. Nothing here locks, so calls from different threads
 * need outside ordering.
 */
#include "platform/audio/SampleFeed.h"

#include <algorithm>
#include <cmath>

namespace plat {

// Interpolation needs two samples, so the ring holds at least two, and the prebuffer stays below
// the capacity so that it can be reached.
SampleFeed::SampleFeed(int rate, size_t capacity, size_t prebuffer)
    : rate_(rate > 0 ? rate : 48000), prebuffer_(std::min(prebuffer, std::max<size_t>(capacity, 2) - 1)),
      ring_(std::max<size_t>(capacity, 2)) {}

void SampleFeed::Drop(size_t n) {
    n = std::min(n, count_);
    head_ = (head_ + n) % ring_.size();
    count_ -= n;
}

void SampleFeed::Push(const float* samples, size_t count) {
    if (!samples) return;
    for (size_t i = 0; i < count; ++i) {
        if (count_ == ring_.size()) {
            Drop(1);
            ++overflowed_;
        }
        const float v = samples[i];
        ring_[(head_ + count_) % ring_.size()] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        ++count_;
    }
    if (!playing_ && count_ >= std::max<size_t>(prebuffer_, 2)) playing_ = true;
}

void SampleFeed::Clear() {
    head_ = count_ = 0;
    pos_ = 0;
    playing_ = false;
}

void SampleFeed::MixInto(float* out, int frames, int outRate, float left, float right) {
    if (!out || frames <= 0 || outRate <= 0) return;
    const double step = double(rate_) / outRate;
    for (int i = 0; i < frames; ++i) {
        // Linear between the sample at the read position and the next; both must be there.
        if (!playing_ || count_ < 2) {
            playing_ = false;
            // The remaining frames of `out` are left as they were, since other sounds may already
            // be mixed there.
            starved_ += size_t(frames - i);
            return;
        }
        const float a = At(0), b = At(1);
        const float v = a + (b - a) * float(pos_);
        out[2 * i] += v * left;
        out[2 * i + 1] += v * right;
        pos_ += step;
        // From 24000 to 48000 Hz the step is 0.5, so one sample is dropped every second output
        // frame.
        const size_t whole = size_t(pos_);
        if (whole > 0) {
            Drop(whole);
            pos_ -= double(whole);
        }
    }
}

}  // namespace plat
