#pragma once
// The samples of a WAVE file whose header was read: interleaved, as floats in -1..1.
#include <istream>
#include <vector>

#include "platform/audio/WavHeader.h"

namespace plat {

class WavDecoder {
public:
    // False when the encoding is not one the game plays or the stream ends early; `out` then
    // holds nothing.
    static bool Decode(std::istream& in, const WavHeader& header, std::vector<float>& out);
};

}  // namespace plat
