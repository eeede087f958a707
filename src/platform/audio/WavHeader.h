#pragma once
// The facts of a RIFF WAVE file the game needs: its length, rate and channels. Read from the
// chunks up to "data"; the sizes in the file are checked against its real size.
#include <cstdint>
#include <istream>
#include <string>

namespace plat {

struct WavHeader {
    float length = 0;  // seconds
    int frequency = 0;
    int channels = 0;

    // `size` is the stream's length in bytes. False for anything but a readable WAVE.
    static bool Read(std::istream& in, std::uint64_t size, WavHeader& out);
    static bool ReadFile(const std::string& path, WavHeader& out);
};

}  // namespace plat
