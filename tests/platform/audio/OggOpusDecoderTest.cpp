// The Ogg Opus clips, checked against the sound tool's own encoder: a clip decodes to exactly
// the samples that went in (length, timing, level), and a damaged file is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/OggOpusDecoder.h"
#include "soundgen/OggOpusWriter.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// 1 kHz at half scale, 35093 frames: not a whole number of 20 ms packets.
std::vector<float> Sine() {
    std::vector<float> s(35093);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * float(std::sin(2 * 3.14159265 * 1000 * double(i) / 48000));
    return s;
}

std::string Encode(const std::vector<float>& samples, const std::string& dir) {
    const std::string path = dir + "/sine.opus";
    std::string why;
    EXPECT_TRUE(OggOpusWriter::Write(path, samples, 64000, OggOpusWriter::Kind::Effect, why)) << why;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class OggOpusTest : public test::WorldTest {
protected:
    test::TempContent content;
};

TEST_F(OggOpusTest, DecodesToTheEncodedLengthTimingAndLevel) {
    const std::vector<float> in = Sine();
    std::vector<float> out;
    int channels = 0;
    std::string why;
    ASSERT_TRUE(OggOpusDecoder::Decode(Encode(in, content.dir()), out, channels, why)) << why;
    EXPECT_EQ(channels, 1);
    ASSERT_EQ(out.size(), in.size());  // pre-skip dropped, the last packet's padding trimmed
    // Timing: the decoded wave lines up with the input (a wrong pre-skip shifts it).
    int bestLag = 99;
    double best = -1e9;
    for (int lag = -24; lag <= 24; ++lag) {
        double c = 0;
        for (size_t i = 1000; i < 20000; ++i) c += double(in[i]) * out[size_t(int(i) + lag)];
        if (c > best) best = c, bestLag = lag;
    }
    EXPECT_EQ(bestLag, 0);
    double sum = 0, err = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        sum += double(out[i]) * out[i];
        err += (double(out[i]) - in[i]) * (double(out[i]) - in[i]);
    }
    EXPECT_NEAR(std::sqrt(sum / double(out.size())), 0.5 / std::sqrt(2.0), 0.02);
    EXPECT_GT(10 * std::log10(sum / err), 20);  // a clean tone, 20 dB above the coding noise
}

TEST_F(OggOpusTest, DamagedOrForeignFilesAreRefused) {
    const std::string good = Encode(Sine(), content.dir());
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);
    std::string notOpus = good;
    notOpus.replace(notOpus.find("OpusHead"), 8, "OpusHeaD");
    const Case cases[] = {
        {"empty", ""},
        {"a WAV file", "RIFF....WAVEfmt "},
        {"cut mid-page", good.substr(0, good.size() - 100)},
        {"a flipped byte", flipped},
        {"no Opus header", notOpus},
    };
    for (const Case& c : cases) {
        std::vector<float> out = {1};
        int channels = 0;
        std::string why;
        EXPECT_FALSE(OggOpusDecoder::Decode(c.bytes, out, channels, why)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST_F(OggOpusTest, ClipsLoadFromContentAndADamagedOneIsLogged) {
    const std::string good = Encode(Sine(), content.dir());
    content.Write("resources/Sounds/tone.opus", good);
    content.Write("resources/Sounds/broken.opus", good.substr(0, 200));
    auto clip = AudioClip::Load("Sounds/tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->data().size(), 35093u);
    EXPECT_NEAR(clip->length(), 35093.0f / 48000, 1e-5f);
    EXPECT_EQ(AudioClip::Load("Sounds/broken"), nullptr);
    EXPECT_TRUE(log.Contains("not a playable Ogg Opus file"));
}

}  // namespace
