#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/voice/VoiceDecoder.h"
#include "platform/voice/VoiceEncoder.h"

namespace plat {
namespace {

struct Heard {
    double frequency = 0;
    double rms = 0;
};

// Frequency by rising zero crossings and level by RMS, over what follows the codec's start-up.
Heard Measure(const std::vector<float>& s, int rate) {
    const size_t from = size_t(rate / 5);
    int crossings = 0;
    size_t first = 0, last = 0;
    double sum = 0;
    for (size_t i = from; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    Heard h;
    if (crossings > 1) h.frequency = double(crossings - 1) * rate / double(last - first);
    h.rms = std::sqrt(sum / double(s.size() - from));
    return h;
}

// A second of tone captured at `micRate`, written in microphone-sized reads, encoded on one
// client and decoded on another; `lose`: every n-th packet never arrives (0: none).
std::vector<float> Relay(int micRate, double frequency, double amplitude, int lose) {
    VoiceEncoder encoder(micRate);
    VoiceDecoder decoder;
    std::vector<int16_t> mic(size_t(micRate / 100));  // 10 ms per read
    std::vector<uint8_t> packet;
    std::vector<float> frame(VoiceFormat::kFrameSamples), out;
    long long index = 0;
    int packets = 0;
    while (out.size() < size_t(VoiceFormat::kRate)) {
        for (int16_t& v : mic) {
            v = int16_t(std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * frequency * double(index) / micRate)));
            ++index;
        }
        encoder.Write(mic.data(), mic.size());
        // The caller's buffer is free once written: scribbling on it changes nothing sent.
        std::fill(mic.begin(), mic.end(), int16_t(12345));
        while (encoder.ReadPacket(packet)) {
            ++packets;
            const bool lost = lose > 0 && packets % lose == 0;
            const int n = lost ? decoder.Decode(nullptr, 0, frame.data())
                               : decoder.Decode(packet.data(), packet.size(), frame.data());
            EXPECT_EQ(n, VoiceFormat::kFrameSamples);
            out.insert(out.end(), frame.begin(), frame.begin() + n);
        }
    }
    return out;
}

TEST(VoiceCodec, AToneDecodesOnTheOtherSideAtItsFrequencyAndLevel) {
    struct Case {
        int micRate;
        double frequency, amplitude;
        int lose;
    };
    // Microphones capture at their own rates; the wire is 48 kHz whatever they use.
    const Case cases[] = {
        {48000, 440, 0.25, 0}, {16000, 440, 0.25, 0}, {44100, 300, 0.5, 0}, {22050, 700, 0.1, 0},
        {48000, 440, 0.25, 10},  // one packet in ten lost, concealed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.micRate << " Hz mic, " << c.frequency << " Hz tone, lose " << c.lose);
        const Heard h = Measure(Relay(c.micRate, c.frequency, c.amplitude, c.lose), VoiceFormat::kRate);
        EXPECT_NEAR(h.frequency, c.frequency, c.frequency * 0.01);
        const double expected = c.amplitude / std::sqrt(2.0);
        EXPECT_NEAR(h.rms, expected, expected * (c.lose ? 0.25 : 0.1));
    }
}

TEST(VoiceCodec, SilenceStaysSilentAndABadPacketDecodesToNothing) {
    VoiceEncoder encoder(48000);
    VoiceDecoder decoder;
    std::vector<int16_t> quiet(4800, 0);
    std::vector<uint8_t> packet;
    std::vector<float> frame(VoiceFormat::kFrameSamples);
    encoder.Write(quiet.data(), quiet.size());
    int packets = 0;
    while (encoder.ReadPacket(packet)) {
        ++packets;
        ASSERT_EQ(decoder.Decode(packet.data(), packet.size(), frame.data()), VoiceFormat::kFrameSamples);
        for (float v : frame) EXPECT_LT(std::fabs(v), 1e-3f);
    }
    EXPECT_EQ(packets, 5);
    EXPECT_FALSE(encoder.ReadPacket(packet));
    const uint8_t junk[3] = {0xff, 0xff, 0xff};
    EXPECT_EQ(decoder.Decode(junk, 0, frame.data()), 0);
    EXPECT_EQ(decoder.Decode(junk, VoiceFormat::kMaxPacketBytes + 1, frame.data()), 0);
}

}  // namespace
}  // namespace plat
