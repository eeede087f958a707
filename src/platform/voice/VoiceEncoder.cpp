/*
 * Microphone blocks pass through linear interpolation into a one-second ring of 48 kHz floats, and
 * Opus is fed from that ring 960 samples at a time. pos_ and last_ carry the fractional position
 * and the final input sample from one Write to the next, so the input may be cut into blocks of
 * any size without a seam.
 */
#include "platform/voice/VoiceEncoder.h"

#include <opus.h>

#include <algorithm>
#include <stdexcept>

namespace plat {

// step_ is computed from inputRate_, the corrected rate, which relies on the header declaring
// inputRate_ before step_.
VoiceEncoder::VoiceEncoder(int inputRate, int bitrate)
    : inputRate_(inputRate > 0 ? inputRate : VoiceFormat::kRate),
      step_(double(inputRate_) / VoiceFormat::kRate),
      ring_(VoiceFormat::kRate),
      frame_(VoiceFormat::kFrameSamples) {
    int err = 0;
    codec_ = opus_encoder_create(VoiceFormat::kRate, 1, OPUS_APPLICATION_VOIP, &err);
    if (err != OPUS_OK || !codec_) throw std::runtime_error(opus_strerror(err));
    opus_encoder_ctl(codec_, OPUS_SET_BITRATE(std::clamp(bitrate, 6000, 128000)));
    // Voice goes over datagrams: the codec may spend bits so a lost packet is concealed better.
    opus_encoder_ctl(codec_, OPUS_SET_PACKET_LOSS_PERC(5));
}

VoiceEncoder::~VoiceEncoder() { opus_encoder_destroy(codec_); }

void VoiceEncoder::Write(const int16_t* samples, size_t count) {
    if (!samples || count == 0) return;
    // Linear between input samples: position 0 is the previous write's last sample, position k
    // this write's k-th.
    const auto at = [&](size_t k) { return k == 0 ? last_ : float(samples[k - 1]) * (1.0f / 32768); };
    // At 24 kHz step_ is 0.5: a first write of two samples emits positions 0, 0.5, 1, 1.5 and 2,
    // stops at 2.5, and leaves pos_ at 0.5 for the next write.
    for (;;) {
        const size_t a = size_t(pos_);
        const float t = float(pos_ - double(a));
        if (a > count || (a == count && t > 0)) break;
        const float v = a == count ? at(a) : at(a) + (at(a + 1) - at(a)) * t;
        if (pending_ == ring_.size()) {
            head_ = (head_ + 1) % ring_.size();
            --pending_;
        }
        ring_[(head_ + pending_) % ring_.size()] = v;
        ++pending_;
        pos_ += step_;
    }
    last_ = at(count);
    pos_ -= double(count);
}

bool VoiceEncoder::ReadPacket(std::vector<uint8_t>& packet) {
    if (pending_ < size_t(VoiceFormat::kFrameSamples)) return false;
    for (int i = 0; i < VoiceFormat::kFrameSamples; ++i) frame_[size_t(i)] = ring_[(head_ + size_t(i)) % ring_.size()];
    head_ = (head_ + VoiceFormat::kFrameSamples) % ring_.size();
    pending_ -= VoiceFormat::kFrameSamples;
    packet.resize(VoiceFormat::kMaxPacketBytes);
    const opus_int32 n = opus_encode_float(codec_, frame_.data(), VoiceFormat::kFrameSamples, packet.data(),
                                           opus_int32(packet.size()));
    // The frame has already left the ring, so a refused one is lost, not retried.
    if (n <= 0) {
        packet.clear();
        return false;
    }
    packet.resize(size_t(n));
    return true;
}

void VoiceEncoder::Clear() {
    head_ = pending_ = 0;
    pos_ = 0;
    last_ = 0;
}

}  // namespace plat
