// Format strings and format specs from content ("{0:N2}", "{1,-8}"): any text formats or is
// left as it is, never a crash, an overflow or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/engine/data/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const plat::FormatArg args[] = {plat::FormatArg(-42),
                                    plat::FormatArg(std::numeric_limits<long long>::min()),
                                    plat::FormatArg(std::numeric_limits<unsigned long long>::max()),
                                    plat::FormatArg(1.5e300),
                                    plat::FormatArg(-0.000123f),
                                    plat::FormatArg(std::numeric_limits<double>::quiet_NaN()),
                                    plat::FormatArg(true),
                                    plat::FormatArg("text")};
    (void)plat::FormatV(text, args);
    for (const plat::FormatArg& a : args) (void)plat::FormatValue(a, text);
    return 0;
}
