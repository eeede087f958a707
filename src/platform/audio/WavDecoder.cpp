/*
 * Turns the sample bytes that a parsed header points at into interleaved floats. Decode checks the
 * header, seeks to the data and reads it in blocks of whole samples, handing each sample to
 * Sample, which converts by bit width. The output is cleared at the start and again after a short
 * read, so a failed call leaves no partial sound behind.
 */
#include "platform/audio/WavDecoder.h"

#include <cstdint>
#include <cstring>

namespace plat {
namespace {

float Sample(const unsigned char* p, int bits, bool isFloat) {
    switch (bits) {
        case 8:
            return (float(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            // The low byte comes first, and the cast through int16_t restores the sign: bytes 00
            // 80 make 0x8000, which is -32768 and so -1.0.
            return float(std::int16_t(std::uint16_t(p[0] | p[1] << 8))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the sample's sign bit becomes
            // the word's; the shift right by 8 then carries the sign down.
            std::int32_t v = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                          std::uint32_t(p[2]) << 24);
            return float(v >> 8) / 8388608.0f;
        }
        default: {
            const std::uint32_t u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                    std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
            if (!isFloat) return float(double(std::int32_t(u)) / 2147483648.0);
            float f;
            std::memcpy(&f, &u, sizeof f);
            return f == f ? (f > 1 ? 1.0f : f < -1 ? -1.0f : f) : 0.0f;  // NaN reads as silence
        }
    }
}

}  // namespace

bool WavDecoder::Decode(std::istream& in, const WavHeader& header, std::vector<float>& out) {
    out.clear();
    // These checks also keep the divisions below from dividing by zero: a decodable header has at
    // least 8 bits, and channels is positive.
    if (!header.decodable() || header.channels <= 0 || header.dataBytes > kMaxDataBytes) return false;
    const std::uint64_t width = std::uint64_t(header.bitsPerSample / 8);
    const std::uint64_t frame = width * std::uint64_t(header.channels);
    // Dividing by the frame first drops an incomplete last frame: 10 bytes of 16-bit stereo are 2
    // frames of 4 bytes, so 4 samples.
    const std::uint64_t count = header.dataBytes / frame * std::uint64_t(header.channels);
    // A stream still marked failed or ended from earlier reading would refuse the read, so its
    // state is reset first.
    in.clear();
    in.seekg(std::streamoff(header.dataOffset));
    if (!in) return false;
    out.reserve(count);
    unsigned char buffer[4096];
    std::uint64_t left = count * width;
    // A whole number of samples, so none is split between two reads: 24-bit data uses 4095 of the
    // 4096 bytes.
    const std::uint64_t chunk = sizeof buffer / width * width;
    while (left > 0) {
        const std::uint64_t n = left < chunk ? left : chunk;
        if (!in.read(reinterpret_cast<char*>(buffer), std::streamsize(n))) {
            out.clear();
            return false;
        }
        for (std::uint64_t i = 0; i < n; i += width)
            out.push_back(Sample(buffer + i, header.bitsPerSample, header.encoding == 3));
        left -= n;
    }
    return true;
}

}  // namespace plat
