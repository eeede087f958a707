#pragma once
// Opus packets of one talker in, wire-rate samples out. A lost packet is concealed by the codec
// from what it heard before.
#include <cstddef>
#include <cstdint>

#include "platform/voice/VoiceFormat.h"

struct OpusDecoder;

namespace plat {

class VoiceDecoder {
public:
    VoiceDecoder();
    ~VoiceDecoder();
    VoiceDecoder(const VoiceDecoder&) = delete;
    VoiceDecoder& operator=(const VoiceDecoder&) = delete;

    // Decodes one packet into `out` (room for VoiceFormat::kFrameSamples), floats in -1..1;
    // `packet` null conceals a lost frame. Returns the samples written, 0 for a packet the codec
    // refuses.
    int Decode(const uint8_t* packet, size_t size, float* out);

private:
    OpusDecoder* codec_ = nullptr;
};

}  // namespace plat
