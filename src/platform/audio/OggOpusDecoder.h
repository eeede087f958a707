#pragma once
// The samples of an Ogg Opus file (one logical stream, one or two channels): interleaved floats
// in -1..1 at 48 kHz, with the encoder's pre-skip dropped and the end trimmed to the last page's
// granule position, so a clip is exactly as long as what was encoded.
#include <string>
#include <vector>

namespace plat {

class OggOpusDecoder {
public:
    static constexpr int kRate = 48000;
    // False, with `why` and nothing in `out`, for a file that is not such a stream, a damaged
    // page (checksum) or a packet the codec refuses.
    static bool Decode(const std::string& bytes, std::vector<float>& out, int& channels, std::string& why);
};

}  // namespace plat
