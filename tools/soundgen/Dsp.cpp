/*
 * Synthesises mono clips by filling a float buffer from an oscillator or a seeded random source
 * and then reworking it in place. The three filters share one state-variable routine, which asks a
 * caller-supplied curve for its frequency at each sample, while envelopes multiply by a gain and
 * mixing adds one buffer into another. Nothing is kept between calls, so the order of the caller's
 * steps shapes the result: saturating before a decay differs from saturating after it. Mixing does
 * not clip, so layers may add up past 1.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// xorshift32: small and the same everywhere, so a recipe always renders the same samples.
struct Random {
    std::uint32_t state;
    // Zero is the one state xorshift cannot leave, so a zero seed is swapped for a fixed non-zero
    // one.
    explicit Random(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double Unit() { return double(Next()) / 4294967296.0; }  // 0..1
    double Signed() { return Unit() * 2 - 1; }
};

enum class Mode { Low, High, Band };

// The curve is asked once per sample at i / n, which starts at 0 and stays below 1. A higher q
// means less damping and a stronger resonance: q 2 gives 0.5, q 0.7 about 1.43.
void StateVariable(Buffer& b, const std::function<double(double)>& cutoff, double q, Mode mode) {
    double low = 0, band = 0;
    const double damping = 1 / std::max(q, 0.1);
    const double n = double(std::max<size_t>(b.size(), 1));
    for (size_t i = 0; i < b.size(); ++i) {
        // The clamp holds the curve between 10 Hz and about 7385 Hz, within the stable range of
        // the two-pass loop; a sweep heading for 8000 Hz flattens out there.
        const double hz = std::clamp(cutoff(double(i) / n), 10.0, Dsp::kRate / 6.5);
        const double f = 2 * std::sin(kPi * hz / Dsp::kRate);
        // Two passes per sample keep the filter stable up to a sixth of the rate.
        double high = 0;
        for (int pass = 0; pass < 2; ++pass) {
            low += f * 0.5 * band;
            high = b[i] - low - damping * band;
            band += f * 0.5 * high;
        }
        b[i] = float(mode == Mode::Low ? low : mode == Mode::High ? high : band);
    }
}

}  // namespace

// The phase counts cycles, not radians, and is accumulated sample by sample, so a gliding pitch
// causes no jump in phase. At 480 Hz it grows by 0.01 a sample and wraps after 100. Both pitches
// must be non-zero and of one sign, because the glide follows the ratio to / from.
Buffer Dsp::Tone(Wave wave, double from, double to, double seconds) {
    Buffer b(size_t(Frames(seconds)));
    double phase = 0;
    const double n = double(std::max<size_t>(b.size(), 1));
    for (size_t i = 0; i < b.size(); ++i) {
        const double hz = from * std::pow(to / from, double(i) / n);
        double v = 0;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(2 * kPi * phase);
                break;
            case Wave::Square:
                v = phase < 0.5 ? 1 : -1;
                break;
            case Wave::Saw:
                v = 2 * phase - 1;
                break;
            case Wave::Triangle:
                v = 1 - 4 * std::fabs(phase - 0.5);
                break;
        }
        b[i] = float(v);
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    return b;
}

Buffer Dsp::Noise(double seconds, std::uint32_t seed) {
    Random r(seed);
    Buffer b(size_t(Frames(seconds)));
    for (float& v : b) v = float(r.Signed());
    return b;
}

// Each sample starts a click with chance perSecond / kRate; 60 a second gives 0.00125. Overlapping
// clicks add up. The draws share one generator, so adding or reordering one changes what follows
// for the same seed.
Buffer Dsp::Crackle(double seconds, double perSecond, std::uint32_t seed) {
    Random r(seed);
    Buffer b(size_t(Frames(seconds)), 0.0f);
    const double chance = perSecond / kRate;
    for (size_t i = 0; i < b.size(); ++i) {
        if (r.Unit() >= chance) continue;
        const double amp = 0.3 + 0.7 * r.Unit();
        const size_t len = size_t(kRate * (0.001 + 0.004 * r.Unit()));
        // The time constant is a quarter of the length, so a click has sunk to about 2% where it
        // stops; the second test cuts it short at the buffer's end.
        for (size_t k = 0; k < len && i + k < b.size(); ++k)
            b[i + k] += float(amp * r.Signed() * std::exp(-double(k) / (double(len) / 4)));
    }
    return b;
}

void Dsp::LowPass(Buffer& b, const std::function<double(double)>& cutoff, double q) {
    StateVariable(b, cutoff, q, Mode::Low);
}
void Dsp::HighPass(Buffer& b, const std::function<double(double)>& cutoff, double q) {
    StateVariable(b, cutoff, q, Mode::High);
}
void Dsp::BandPass(Buffer& b, const std::function<double(double)>& centre, double q) {
    StateVariable(b, centre, q, Mode::Band);
}
std::function<double(double)> Dsp::Sweep(double from, double to) {
    return [from, to](double t) { return from * std::pow(to / from, t); };
}
std::function<double(double)> Dsp::Fixed(double hz) {
    return [hz](double) { return hz; };
}

void Dsp::Attack(Buffer& b, double seconds) {
    const size_t n = std::min(b.size(), size_t(Frames(seconds)));
    for (size_t i = 0; i < n; ++i) b[i] *= float(double(i) / double(n));
}
// Samples before the delay keep their level; from there the gain starts at 1 and reaches about 37%
// after tau seconds.
void Dsp::Decay(Buffer& b, double tau, double delay) {
    const size_t start = size_t(Frames(delay));
    for (size_t i = start; i < b.size(); ++i) b[i] *= float(std::exp(-double(i - start) / kRate / tau));
}
void Dsp::FadeOut(Buffer& b, double seconds) {
    const size_t n = std::min(b.size(), size_t(Frames(seconds)));
    // Counting back from the end gives the last sample gain 0.
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= float(double(i) / double(n));
}
void Dsp::Shape(Buffer& b, const std::function<double(double)>& gain) {
    const double n = double(std::max<size_t>(b.size(), 1));
    for (size_t i = 0; i < b.size(); ++i) b[i] *= float(gain(double(i) / n));
}
void Dsp::Tremolo(Buffer& b, double hz, double depth) {
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= float(1 - depth * 0.5 * (1 - std::cos(2 * kPi * hz * double(i) / kRate)));
}
// Dividing by tanh(drive) keeps 1 at 1 while quiet samples rise, by about 2.07 times at drive 2. A
// drive of 0 would divide by zero.
void Dsp::Saturate(Buffer& b, double drive) {
    const double norm = std::tanh(drive);
    for (float& v : b) v = float(std::tanh(drive * v) / norm);
}

void Dsp::Mix(Buffer& into, const Buffer& add, double gain, double atSeconds) {
    const size_t at = size_t(Frames(atSeconds));
    if (into.size() < at + add.size()) into.resize(at + add.size(), 0.0f);
    for (size_t i = 0; i < add.size(); ++i) into[at + i] += float(add[i] * gain);
}

void Dsp::Normalize(Buffer& b, double peakDb) {
    float peak = 0;
    for (float v : b) peak = std::max(peak, std::fabs(v));
    if (peak <= 0) return;
    // For -14 dB the target is about 0.2, so a peak of 0.5 gives a scale of about 0.4.
    const float scale = float(std::pow(10.0, peakDb / 20) / peak);
    for (float& v : b) v *= scale;
}

void Dsp::MakeLoop(Buffer& b, double seconds) {
    // At most half the buffer is faded, so the head being written and the tail being read never
    // overlap.
    const size_t n = std::min(b.size() / 2, size_t(Frames(seconds)));
    const size_t keep = b.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n);  // equal power across the seam
        // At i = 0 this is b[keep], the sample that followed the new last one, so the wrap
        // continues the original signal.
        b[i] = float(b[i] * std::sin(t * kPi / 2) + b[keep + i] * std::cos(t * kPi / 2));
    }
    b.resize(keep);
}

Buffer Dsp::Resample(const Buffer& b, int fromRate) {
    if (b.empty() || fromRate == kRate) return b;
    const size_t n = size_t(double(b.size()) * kRate / fromRate);
    Buffer out(n);
    for (size_t i = 0; i < n; ++i) {
        const double pos = double(i) * fromRate / kRate;
        const size_t a = size_t(pos);
        const size_t c = std::min(a + 1, b.size() - 1);
        const double t = pos - double(a);
        out[i] = float(b[a] * (1 - t) + b[c] * t);
    }
    return out;
}
