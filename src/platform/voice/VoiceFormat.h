#pragma once
// What goes over the wire for voice: mono Opus packets of 20 ms at 48 kHz.
#include <cstddef>

namespace plat {

struct VoiceFormat {
    static constexpr int kRate = 48000;
    static constexpr int kFrameSamples = 960;  // 20 ms
    // The largest packet Opus makes for one frame.
    static constexpr size_t kMaxPacketBytes = 1275;
};

}  // namespace plat
