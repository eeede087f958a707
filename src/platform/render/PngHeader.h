#pragma once
// The size of a PNG image, from its signature and IHDR chunk.
#include <istream>
#include <string>

namespace plat {

struct PngHeader {
    int width = 0;
    int height = 0;

    // False for anything but a PNG of 1 to 65536 pixels a side.
    static bool Read(std::istream& in, PngHeader& out);
    static bool ReadFile(const std::string& path, PngHeader& out);
};

}  // namespace plat
