#pragma once
// The building blocks the sound recipes are written in: oscillators with a glide, noise,
// filters, envelopes and mixing, all on mono float buffers at one rate.
#include <cstdint>
#include <functional>
#include <vector>

using Buffer = std::vector<float>;

class Dsp {
public:
    static constexpr int kRate = 48000;  // the codec's own rate: no resampling on the way out

    enum class Wave { Sine, Square, Saw, Triangle };

    static int Frames(double seconds) { return int(seconds * kRate + 0.5); }

    // A tone gliding exponentially from `from` to `to` Hz over its length.
    static Buffer Tone(Wave wave, double from, double to, double seconds);
    // White noise, the same for the same seed.
    static Buffer Noise(double seconds, std::uint32_t seed);
    // Sparse random clicks, `perSecond` on average, each a decaying burst.
    static Buffer Crackle(double seconds, double perSecond, std::uint32_t seed);

    // Resonant filters (state-variable); the cutoff may move over the buffer: f(t in 0..1).
    static void LowPass(Buffer& b, const std::function<double(double)>& cutoff, double q = 0.7);
    static void HighPass(Buffer& b, const std::function<double(double)>& cutoff, double q = 0.7);
    static void BandPass(Buffer& b, const std::function<double(double)>& centre, double q = 2);
    static std::function<double(double)> Sweep(double from, double to);  // exponential
    static std::function<double(double)> Fixed(double hz);

    // Envelopes: a linear attack, an exponential decay with time constant `tau`, a linear fade
    // at the end, any gain curve g(t in 0..1).
    static void Attack(Buffer& b, double seconds);
    static void Decay(Buffer& b, double tau, double delay = 0);
    static void FadeOut(Buffer& b, double seconds);
    static void Shape(Buffer& b, const std::function<double(double)>& gain);
    // Amplitude modulation at `hz` between 1 - depth and 1.
    static void Tremolo(Buffer& b, double hz, double depth);
    // Soft saturation: tanh(drive x) / tanh(drive).
    static void Saturate(Buffer& b, double drive);

    // Adds `add` x gain into `into` from `atSeconds`, growing `into` as needed.
    static void Mix(Buffer& into, const Buffer& add, double gain = 1, double atSeconds = 0);
    static Buffer Silence(double seconds) { return Buffer(size_t(Frames(seconds)), 0.0f); }
    // Scales so the largest sample is `peakDb` below full scale (a silent buffer stays silent).
    static void Normalize(Buffer& b, double peakDb);
    // Makes the end flow into the start: the last `seconds` are cross-faded over the first ones
    // and cut off, so the buffer loops without a click.
    static void MakeLoop(Buffer& b, double seconds);
    // Linear resampling to the working rate.
    static Buffer Resample(const Buffer& b, int fromRate);
};
