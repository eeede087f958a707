#pragma once
// The secret a member shows to take its seat back after a drop: 128 bits from the operating
// system's random source, compared in constant time so a guesser learns nothing from timing.
#include <array>
#include <cstdint>

#include "platform/net/WireReader.h"
#include "platform/net/WireWriter.h"

namespace plat {

struct RejoinToken {
    std::array<uint8_t, 16> bytes{};

    // A fresh token; never all zero (zero means "none").
    static RejoinToken Generate();
    bool empty() const;
    // Constant time in the contents.
    bool Matches(const RejoinToken& other) const;

    void Write(WireWriter& w) const { w.Raw(bytes.data(), bytes.size()); }
    bool Read(WireReader& r);
};

}  // namespace plat
