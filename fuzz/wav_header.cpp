// WAV files: any bytes are refused or give a finite length and a positive rate and channels, and
// their samples decode to values in -1..1 or are refused.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/WavDecoder.h"
#include "platform/audio/WavHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    plat::WavHeader wav;
    if (!plat::WavHeader::Read(in, size, wav)) return 0;
    if (!std::isfinite(wav.length) || wav.length < 0 || wav.frequency <= 0 || wav.channels <= 0)
        __builtin_trap();
    std::vector<float> samples;
    if (!plat::WavDecoder::Decode(in, wav, samples)) return 0;
    for (float f : samples) {
        if (!(f >= -1 && f <= 1)) __builtin_trap();
    }
    return 0;
}
