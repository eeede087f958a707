/*
 * Simulates a capture device by computing samples from a running index instead of storing them.
 * The clock says how many samples exist so far, and reading generates those between the read
 * position and that count. The index carries on across Stop and Start, so unread samples remain
 * available after stopping.
 */
#include "platform/services/Microphone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Time.h"

namespace plat {

Microphone::Microphone(MicrophoneSource source) : source_(source) {
    if (source_.sampleRate <= 0) source_.sampleRate = 48000;
    if (!std::isfinite(source_.amplitude)) source_.amplitude = 0;
    source_.amplitude = std::clamp(source_.amplitude, 0.0f, 1.0f);
    if (!std::isfinite(source_.frequency)) source_.frequency = 0;
}

void Microphone::Start() {
    if (recording_) return;
    recording_ = true;
    startTime_ = Time::unscaledTime;
    startIndex_ = stoppedAt_;
}

void Microphone::Stop() {
    if (!recording_) return;
    // Must run while recording_ is still true; afterwards CapturedSoFar just returns the old
    // stoppedAt_.
    stoppedAt_ = CapturedSoFar();
    recording_ = false;
}

long long Microphone::CapturedSoFar() const {
    if (!recording_) return stoppedAt_;
    const double elapsed = std::max(0.0, Time::unscaledTime - startTime_);
    return startIndex_ + (long long)(elapsed * source_.sampleRate);
}

size_t Microphone::ReadData(int16_t* buffer, size_t capacity) {
    const long long captured = CapturedSoFar();
    // Skips all but the last second. At 48000 Hz, with 100000 captured and 10000 read, reading
    // resumes at 52000 and 42000 samples are lost.
    read_ = std::max(read_, captured - source_.sampleRate);
    const long long n = std::min<long long>(captured - read_, (long long)capacity);
    if (n <= 0 || !buffer) return 0;
    for (long long i = 0; i < n; ++i) buffer[i] = Sample(read_ + i);
    read_ += n;
    return size_t(n);
}

int16_t Microphone::Sample(long long index) const {
    double v = 0;
    switch (source_.kind) {
        case MicrophoneSource::Kind::Sine: {
            // The phase from the index alone keeps the tone continuous across reads and drops.
            const double cycles = std::fmod(double(index) * source_.frequency / source_.sampleRate, 1.0);
            v = std::sin(2 * std::numbers::pi * cycles);
            break;
        }
        case MicrophoneSource::Kind::Noise: {
            // The value depends only on the index and the seed, so equal seeds repeat the same
            // noise however the reads are split.
            uint64_t z = uint64_t(index) * 0x9E3779B97F4A7C15ull + source_.seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            // The top 53 bits fit a double exactly, giving a value from -1 up to but not including
            // 1.
            v = double(z >> 11) / double(1ull << 53) * 2 - 1;
            break;
        }
        case MicrophoneSource::Kind::Silence: break;
    }
    return int16_t(std::lround(v * source_.amplitude * 32767.0));
}

}  // namespace plat
