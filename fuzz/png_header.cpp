// PNG headers: any bytes are refused or give a size of 1 to 65536 pixels a side.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/render/PngHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    plat::PngHeader png;
    if (!plat::PngHeader::Read(in, png)) return 0;
    if (png.width < 1 || png.height < 1 || png.width > 65536 || png.height > 65536) __builtin_trap();
    return 0;
}
