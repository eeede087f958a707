// WAV headers: any bytes are refused or give a finite length and a positive rate and channels.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/audio/WavHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    plat::WavHeader wav;
    if (!plat::WavHeader::Read(in, size, wav)) return 0;
    if (!std::isfinite(wav.length) || wav.length < 0 || wav.frequency <= 0 || wav.channels <= 0)
        __builtin_trap();
    return 0;
}
