#pragma once
// Microphone samples in, Opus packets out. The samples come at the microphone's own rate and are
// resampled to the wire rate as they are written; the encoder copies them at once, so the
// caller's buffer is free again when Write returns. Written samples wait (up to a second, oldest
// dropped) until a whole frame is there; each ReadPacket encodes one frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/voice/VoiceFormat.h"

struct OpusEncoder;

namespace plat {

class VoiceEncoder {
public:
    // `inputRate`: the microphone's sampling rate; `bitrate` in bits per second.
    explicit VoiceEncoder(int inputRate, int bitrate = 24000);
    ~VoiceEncoder();
    VoiceEncoder(const VoiceEncoder&) = delete;
    VoiceEncoder& operator=(const VoiceEncoder&) = delete;

    int inputRate() const { return inputRate_; }
    void Write(const int16_t* samples, size_t count);
    // Whole frames waiting.
    int framesReady() const { return int(pending_ / VoiceFormat::kFrameSamples); }
    // Encodes the oldest whole frame into `packet` (its capacity is kept, so a warm call
    // allocates nothing). False when no whole frame waits or the codec refused it.
    bool ReadPacket(std::vector<uint8_t>& packet);
    // Drops what waits (a transmission ended: its tail would start the next one).
    void Clear();

private:
    OpusEncoder* codec_ = nullptr;
    int inputRate_;
    double step_;       // input samples per wire sample
    double pos_ = 0;    // where the next wire sample falls, in input samples after `last_`
    float last_ = 0;    // the last input sample of the previous write
    std::vector<float> ring_;  // wire-rate samples waiting
    size_t head_ = 0, pending_ = 0;
    std::vector<float> frame_;
};

}  // namespace plat
