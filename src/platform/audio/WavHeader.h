#pragma once
// The facts of a RIFF WAVE file the game needs: its length, rate, channels and where its samples
// are. Read from the chunks up to "data"; the sizes in the file are checked against its real size.
#include <cstdint>
#include <istream>
#include <string>

namespace plat {

struct WavHeader {
    float length = 0;  // seconds
    int frequency = 0;
    int channels = 0;
    int encoding = 0;       // 1 integer PCM, 3 IEEE float (an extensible header gives its sub-format)
    int bitsPerSample = 0;  // per channel
    std::uint64_t dataOffset = 0;
    std::uint64_t dataBytes = 0;  // cut to what the file really holds

    // `size` is the stream's length in bytes. False for anything but a readable WAVE.
    static bool Read(std::istream& in, std::uint64_t size, WavHeader& out);
    static bool ReadFile(const std::string& path, WavHeader& out);
    // Whether the samples can be decoded: 8, 16, 24 or 32-bit PCM, or 32-bit float.
    bool decodable() const;
};

}  // namespace plat
