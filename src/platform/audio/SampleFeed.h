#pragma once
// Sound that arrives as it plays (a talker's decoded voice): mono samples at the feed's rate
// pushed in by the producer and pulled out by the mixer at the device's rate. It holds at most
// `capacity` samples (the oldest go first) and starts playing once `prebuffer` samples wait, and
// again after it ran dry, so packets that arrive unevenly still play evenly. The ring is
// allocated once: pushing and mixing allocate nothing.
#include <cstddef>
#include <vector>

namespace plat {

class SampleFeed {
public:
    SampleFeed(int rate, size_t capacity, size_t prebuffer);

    int rate() const { return rate_; }
    size_t queued() const { return count_; }
    bool playing() const { return playing_; }
    // Samples lost to a full ring, and output samples played as silence while dry.
    size_t overflowed() const { return overflowed_; }
    size_t starved() const { return starved_; }

    void Push(const float* samples, size_t count);
    void Clear();
    // Adds `frames` stereo frames at `outRate` into `out`, scaled by the two gains.
    void MixInto(float* out, int frames, int outRate, float left, float right);

private:
    float At(size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
    void Drop(size_t n);

    int rate_;
    size_t prebuffer_;
    std::vector<float> ring_;
    size_t head_ = 0, count_ = 0;
    double pos_ = 0;  // read position between ring_[head_] and the next sample
    bool playing_ = false;
    size_t overflowed_ = 0, starved_ = 0;
};

}  // namespace plat
