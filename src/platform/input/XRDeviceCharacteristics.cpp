/*
 * Turns a set of characteristic bits into readable text by walking the 32 bits from the lowest up.
 */
#include "platform/input/XRDeviceCharacteristics.h"

#include <iterator>

namespace plat {

std::string ToString(XRDeviceCharacteristics c) {
    // Indexed by bit position, so the order must follow the enum's values.
    static const char* const kNames[] = {"HeadMounted", "Camera",   "HeldInHand",        "HandTracking",
                                         "EyeTracking", "TrackedDevice", "Controller", "TrackingReference",
                                         "Left",        "Right",    "Simulated6DOF"};
    const uint32_t bits = uint32_t(c);
    if (bits == 0) return "None";
    std::string out;
    for (uint32_t i = 0; i < 32; ++i) {
        const uint32_t bit = 1u << i;
        if (!(bits & bit)) continue;
        if (!out.empty()) out += ", ";
        // Bit 2 gives "HeldInHand"; bit 11 is past the table and gives "2048".
        out += i < std::size(kNames) ? kNames[i] : std::to_string(bit);
    }
    return out;
}

}  // namespace plat
