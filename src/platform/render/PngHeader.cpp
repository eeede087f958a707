/*
 * Checks the first 24 bytes of a stream for a PNG signature and an IHDR chunk, and takes the image
 * size from them without decoding pixels. The output is written only after all checks pass.
 */
#include "platform/render/PngHeader.h"

#include <cstdint>
#include <fstream>

namespace plat {

bool PngHeader::Read(std::istream& in, PngHeader& out) {
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i) {
        if (b[i] != sig[i]) return false;
    }
    if (std::string(b + 12, b + 16) != "IHDR") return false;
    auto be = [&](int o) {
        // Big-endian: 00 00 02 80 gives 640.
        return uint32_t(b[o]) << 24 | uint32_t(b[o + 1]) << 16 | uint32_t(b[o + 2]) << 8 | uint32_t(b[o + 3]);
    };
    uint32_t uw = be(16), uh = be(20);
    if (uw == 0 || uh == 0 || uw > (1u << 16) || uh > (1u << 16)) return false;
    out.width = int(uw);
    out.height = int(uh);
    return true;
}

bool PngHeader::ReadFile(const std::string& path, PngHeader& out) {
    // Binary mode matters, as the signature contains line-end bytes that text mode may translate.
    std::ifstream in(path, std::ios::binary);
    return in && Read(in, out);
}

}  // namespace plat
