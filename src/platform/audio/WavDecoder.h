#pragma once
// The samples of a WAVE file whose header was read: interleaved, as floats in -1..1.
#include <cstdint>
#include <istream>
#include <vector>

#include "platform/audio/WavHeader.h"

namespace plat {

class WavDecoder {
public:
    // Sample data beyond this is refused before anything is allocated: the content reader's
    // file limit, so a header claiming gigabytes cannot reserve them.
    static constexpr std::uint64_t kMaxDataBytes = 32u << 20;
    // False when the encoding is not one the game plays, the data is larger than kMaxDataBytes
    // or the stream ends early; `out` then holds nothing.
    static bool Decode(std::istream& in, const WavHeader& header, std::vector<float>& out);
};

}  // namespace plat
