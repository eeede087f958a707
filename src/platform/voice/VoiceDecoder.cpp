/*
 * Wraps one mono Opus decoder whose state carries over from packet to packet, so each stream needs
 * its own instance.
 */
#include "platform/voice/VoiceDecoder.h"

#include <opus.h>

#include <stdexcept>

namespace plat {

VoiceDecoder::VoiceDecoder() {
    int err = 0;
    codec_ = opus_decoder_create(VoiceFormat::kRate, 1, &err);
    if (err != OPUS_OK || !codec_) throw std::runtime_error(opus_strerror(err));
}

VoiceDecoder::~VoiceDecoder() { opus_decoder_destroy(codec_); }

int VoiceDecoder::Decode(const uint8_t* packet, size_t size, float* out) {
    if (!out) return 0;
    if (packet && (size == 0 || size > VoiceFormat::kMaxPacketBytes)) return 0;
    // Null data with length 0 asks Opus for concealment; its negative error codes become 0 below.
    const int n = opus_decode_float(codec_, packet, packet ? opus_int32(size) : 0, out, VoiceFormat::kFrameSamples, 0);
    return n > 0 ? n : 0;
}

}  // namespace plat
