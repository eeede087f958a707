/*
 * Builds a random identifier by drawing 16 bytes, setting the version and variant bits, and
 * writing the bytes as hex.
 */
#include "platform/engine/Guid.h"

#include <array>
#include <cstdint>
#include <random>

namespace plat {

std::string Guid::NewString() {
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t r = source();
        // Each draw supplies four bytes, lowest first, so four draws fill the array.
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = std::uint8_t(r >> (8 * k));
    }
    bytes[6] = std::uint8_t((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80);  // the standard variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes split the 32 digits into 8-4-4-4-12.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

}  // namespace plat
