#include "Pieces.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Equal-tempered pitch of a MIDI note number (69 = A 440 Hz).
double Hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A held note: the wave, low-passed, with a soft attack and release.
Buffer Note(Dsp::Wave wave, int note, double seconds, double attack, double release, double cutoff) {
    Buffer b = Dsp::Tone(wave, Hz(note), Hz(note), seconds);
    if (cutoff > 0) Dsp::LowPass(b, Dsp::Fixed(cutoff));
    Dsp::Attack(b, attack);
    Dsp::FadeOut(b, release);
    return b;
}

// A pad chord: two slightly detuned saws per note, dark and slow.
Buffer Pad(const std::vector<int>& notes, double seconds) {
    Buffer b;
    for (int n : notes) {
        Buffer a = Dsp::Tone(Dsp::Wave::Saw, Hz(n) * 0.998, Hz(n) * 0.998, seconds);
        Buffer c = Dsp::Tone(Dsp::Wave::Saw, Hz(n) * 1.002, Hz(n) * 1.002, seconds);
        Dsp::Mix(a, c);
        Dsp::LowPass(a, Dsp::Fixed(900));
        Dsp::Attack(a, seconds * 0.35);
        Dsp::FadeOut(a, seconds * 0.35);
        Dsp::Mix(b, a, 0.25);
    }
    return b;
}

// A bell: a sine and its inharmonic partial, struck and ringing down.
Buffer Bell(int note, double seconds) {
    Buffer b = Dsp::Tone(Dsp::Wave::Sine, Hz(note), Hz(note), seconds);
    Buffer p = Dsp::Tone(Dsp::Wave::Sine, Hz(note) * 2.76, Hz(note) * 2.76, seconds);
    Dsp::Mix(b, p, 0.3);
    Dsp::Attack(b, 0.005);
    Dsp::Decay(b, seconds * 0.3);
    return b;
}

Buffer Kick() {
    Buffer b = Dsp::Tone(Dsp::Wave::Sine, 140, 42, 0.35);
    Dsp::Attack(b, 0.002);
    Dsp::Decay(b, 0.09);
    return b;
}

Buffer Snare(std::uint32_t seed) {
    Buffer b = Dsp::Noise(0.2, seed);
    Dsp::BandPass(b, Dsp::Fixed(1800), 0.8);
    Dsp::Attack(b, 0.001);
    Dsp::Decay(b, 0.05);
    return b;
}

Buffer Hat(std::uint32_t seed) {
    Buffer b = Dsp::Noise(0.05, seed);
    Dsp::HighPass(b, Dsp::Fixed(7000));
    Dsp::Decay(b, 0.012);
    return b;
}

// Calm: a slow four-chord pad with a bell melody on top, four seconds a chord, seamed into a loop.
Buffer Calm(const std::vector<std::vector<int>>& chords, const std::vector<int>& melody) {
    constexpr double kChord = 4.0;
    Buffer b;
    for (size_t i = 0; i < chords.size(); ++i) Dsp::Mix(b, Pad(chords[i], kChord * 1.5), 1, kChord * double(i));
    for (size_t i = 0; i < melody.size(); ++i)
        if (melody[i] > 0) Dsp::Mix(b, Bell(melody[i], 2.5), 0.22, 1.0 * double(i));
    Dsp::Tremolo(b, 0.25, 0.15);
    Dsp::MakeLoop(b, kChord * 0.5);
    Dsp::Normalize(b, -3);
    return b;
}

// Combat: drums, a driving eighth-note bass and square stabs on the chord roots.
Buffer Combat(double bpm, const std::vector<int>& roots, std::uint32_t seed) {
    const double beat = 60.0 / bpm;
    const double bar = 4 * beat;
    Buffer b = Dsp::Silence(bar * double(roots.size()));
    for (size_t r = 0; r < roots.size(); ++r) {
        const double at = bar * double(r);
        for (int k = 0; k < 4; ++k) {
            Dsp::Mix(b, Kick(), 0.9, at + beat * k);
            if (k % 2 == 1) Dsp::Mix(b, Snare(seed + uint32_t(r * 4 + k)), 0.5, at + beat * k);
        }
        for (int e = 0; e < 8; ++e) {
            Dsp::Mix(b, Hat(seed + 100 + uint32_t(r * 8 + e)), 0.15, at + beat * 0.5 * e);
            const int note = roots[r] - 24 + (e % 4 == 3 ? 7 : 0);
            Dsp::Mix(b, Note(Dsp::Wave::Saw, note, beat * 0.45, 0.004, 0.05, 500), 0.35, at + beat * 0.5 * e);
        }
        for (int s : {0, 3}) {
            Buffer stab = Note(Dsp::Wave::Square, roots[r] + 12, beat * 0.6, 0.005, 0.2, 2200);
            Buffer fifth = Note(Dsp::Wave::Square, roots[r] + 19, beat * 0.6, 0.005, 0.2, 2200);
            Dsp::Mix(stab, fifth, 0.7);
            Dsp::Mix(b, stab, 0.12, at + beat * (s == 0 ? 0 : 2.5));
        }
    }
    Dsp::Saturate(b, 1.5);
    Dsp::Normalize(b, -3);
    return b;
}

// End of a fight: a rising major arpeggio over a swelling chord that rings out.
Buffer End(int root, std::uint32_t seed) {
    Buffer b = Pad({root, root + 4, root + 7, root + 12}, 4.0);
    const int steps[] = {0, 4, 7, 12, 16};
    for (int i = 0; i < 5; ++i) Dsp::Mix(b, Bell(root + 12 + steps[i], 2.5), 0.3, 0.18 * i);
    Buffer hit = Dsp::Noise(1.5, seed);
    Dsp::LowPass(hit, Dsp::Sweep(4000, 300));
    Dsp::Decay(hit, 0.3);
    Dsp::Mix(b, hit, 0.1);
    Dsp::FadeOut(b, 1.0);
    Dsp::Normalize(b, -3);
    return b;
}

}  // namespace

const std::vector<Piece>& Pieces::All() {
    static const std::vector<Piece> pieces = {
        // A minor: Am F C G, the melody an octave and a half above.
        {"Audio/Music/Calm1",
         [] {
             return Calm({{57, 60, 64}, {53, 57, 60}, {48, 55, 64}, {55, 59, 62}},
                         {76, 0, 72, 0, 77, 0, 76, 72, 79, 0, 76, 0, 74, 0, 71, 0});
         }},
        // D minor: Dm Bb F C, sparser.
        {"Audio/Music/Calm2",
         [] {
             return Calm({{50, 57, 62}, {46, 53, 62}, {53, 57, 60}, {48, 55, 64}},
                         {74, 0, 0, 69, 74, 0, 0, 72, 77, 0, 0, 76, 72, 0, 0, 0});
         }},
        {"Audio/Music/Combat1", [] { return Combat(128, {57, 57, 53, 55, 57, 57, 53, 52}, 11); }},
        {"Audio/Music/Combat2", [] { return Combat(140, {50, 50, 46, 48, 50, 53, 48, 45}, 23); }},
        {"Audio/Music/End1", [] { return End(60, 31); }},
        {"Audio/Music/End2", [] { return End(62, 37); }},
    };
    return pieces;
}
