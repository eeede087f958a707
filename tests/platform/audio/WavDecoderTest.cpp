/*
 * Builds small WAVE files in memory and checks what the header reader, the sample decoder and the
 * clip loader make of them. The byte helpers feed one file builder, whose string goes through a
 * stream to WavHeader::Read and then to WavDecoder::Decode. Decode gets the same stream and the
 * header just filled, so the header has to be read first. The clip test writes such files into
 * temporary content and goes through AudioClip::Load instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavDecoder.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Low byte first, as RIFF stores numbers; each cast keeps the low eight bits, so 1000 (0x3E8)
// becomes E8 03 00 00.
std::string U32(uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string U16(uint16_t v) {
    return {char(v), char(v >> 8)};
}

// A WAVE file of the given encoding; `extensible` wraps it in the extensible header.
std::string Wav(uint16_t encoding, uint16_t bits, uint16_t channels, const std::string& data,
                bool extensible = false) {
    // At 1000 frames a second one frame lasts a millisecond, so 500 frames make the 0.5 s clip
    // below.
    const uint32_t rate = 1000;
    const uint16_t align = uint16_t(channels * bits / 8);
    std::string fmt = U16(extensible ? 0xFFFE : encoding) + U16(channels) + U32(rate) + U32(rate * align) +
                      U16(align) + U16(bits);
    // The 22 extra bytes are 2 for valid bits, 4 for the speaker mask and 16 for the format GUID.
    // The GUID's first two bytes carry the real encoding; the rest is filler here.
    if (extensible) fmt += U16(22) + U16(bits) + U32(0) + U16(encoding) + std::string(14, 'g');
    // The RIFF size counts what follows it: 4 for "WAVE" and 8 for each chunk's own header. A
    // 16-byte fmt with 4 bytes of data gives 40.
    return "RIFF" + U32(uint32_t(4 + 8 + fmt.size() + 8 + data.size())) + "WAVE" + "fmt " +
           U32(uint32_t(fmt.size())) + fmt + "data" + U32(uint32_t(data.size())) + data;
}

std::string F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return U32(u);
}

TEST(WavDecoderTest, EveryEncodingReadsAsTheSameSamples) {
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"8-bit", Wav(1, 8, 1, std::string{char(128), char(192), char(64), char(0)})},
        {"16-bit", Wav(1, 16, 1, U16(0) + U16(0x4000) + U16(0xC000) + U16(0x8000))},
        {"24-bit", Wav(1, 24, 1, std::string("\0\0\0\0\0\x40\0\0\xC0\0\0\x80", 12))},
        {"32-bit", Wav(1, 32, 1, U32(0) + U32(0x40000000) + U32(0xC0000000) + U32(0x80000000))},
        {"float", Wav(3, 32, 1, F32(0) + F32(0.5f) + F32(-0.5f) + F32(-1))},
        {"float, out of range and NaN", Wav(3, 32, 1, F32(std::nanf("")) + F32(0.5f) + F32(-0.5f) + F32(-7))},
        {"extensible 16-bit", Wav(1, 16, 1, U16(0) + U16(0x4000) + U16(0xC000) + U16(0x8000), true)},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.file);
        WavHeader h;
        ASSERT_TRUE(WavHeader::Read(in, c.file.size(), h)) << c.name;
        std::vector<float> s;
        ASSERT_TRUE(WavDecoder::Decode(in, h, s)) << c.name;
        ASSERT_EQ(s.size(), 4u) << c.name;
        EXPECT_FLOAT_EQ(s[0], 0) << c.name;
        EXPECT_FLOAT_EQ(s[1], 0.5f) << c.name;
        EXPECT_FLOAT_EQ(s[2], -0.5f) << c.name;
        EXPECT_FLOAT_EQ(s[3], -1) << c.name;
    }
}

TEST(WavDecoderTest, RefusesWhatItCannotPlayAndStopsAtTheFileEnd) {
    // Stereo 16-bit with half a frame at the end: the half is dropped.
    std::string file = Wav(1, 16, 2, U16(0x4000) + U16(0xC000) + U16(0x4000));
    std::istringstream in(file);
    WavHeader h;
    ASSERT_TRUE(WavHeader::Read(in, file.size(), h));
    std::vector<float> s;
    ASSERT_TRUE(WavDecoder::Decode(in, h, s));
    EXPECT_EQ(s.size(), 2u);

    // The header of each of these still reads; it is Decode that refuses. The vector holds two
    // samples from the load above, so finding it empty shows that a refusal clears the output.
    for (const std::string& bad :
         {Wav(2, 8, 1, "abcd"), Wav(3, 64, 1, std::string(16, '\0')), Wav(1, 12, 1, "abc")}) {
        std::istringstream b(bad);
        ASSERT_TRUE(WavHeader::Read(b, bad.size(), h));
        EXPECT_FALSE(WavDecoder::Decode(b, h, s));
        EXPECT_TRUE(s.empty());
    }
}

class WavClipTest : public test::WorldTest {};

TEST_F(WavClipTest, ClipsFromContentCarryTheirSamples) {
    test::TempContent content;
    std::string stereo;
    for (int i = 0; i < 500; ++i) stereo += U16(0x4000) + U16(0xC000);  // 0.5 s at 1000 Hz
    content.Write("resources/Sounds/pair.wav", Wav(1, 16, 2, stereo));
    content.Write("resources/Sounds/adpcm.wav", Wav(2, 8, 1, std::string(500, '\0')));
    auto clip = AudioClip::Load("Sounds/pair");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->channels(), 2);
    // Samples are counted per channel and interleaved: 500 frames of two make 1000, with left at 0
    // and right at 1.
    ASSERT_EQ(clip->data().size(), 1000u);
    EXPECT_FLOAT_EQ(clip->sample(0), 0.5f);
    EXPECT_FLOAT_EQ(clip->sample(1), -0.5f);
    // An encoding the game cannot play still gives a clip of its length, silent and said so.
    auto silent = AudioClip::Load("Sounds/adpcm");
    ASSERT_NE(silent, nullptr);
    EXPECT_TRUE(silent->data().empty());
    EXPECT_GT(silent->length(), 0);
    EXPECT_TRUE(log.Contains("plays silent"));
}

}  // namespace
