#pragma once
// The headset runtime's controller identifiers, as bits: a set of them is the active input.
#include <cstdint>

namespace plat {

enum class XRController : uint32_t {
    None = 0,
    LTouch = 1,
    RTouch = 2,
    Touch = 3,
    Gamepad = 16,
    LHand = 32,
    RHand = 64,
    Hands = 96,
};

constexpr XRController operator|(XRController a, XRController b) { return XRController(uint32_t(a) | uint32_t(b)); }
constexpr XRController operator&(XRController a, XRController b) { return XRController(uint32_t(a) & uint32_t(b)); }
// Some bit of `b` is in `a`.
constexpr bool HasAny(XRController a, XRController b) { return (uint32_t(a) & uint32_t(b)) != 0; }

}  // namespace plat
