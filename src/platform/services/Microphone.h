#pragma once
// The platform microphone: mono 16-bit PCM at the device's own rate, pulled by the caller.
// Headless, it captures its synthetic source at the source's rate while recording, following the
// world's real-time clock; samples not read within a second are dropped, oldest first, as a
// capture buffer would. A device build derives its capture from this.
#include <cstddef>
#include <cstdint>

#include "platform/services/MicrophoneSource.h"

namespace plat {

class Microphone {
public:
    explicit Microphone(MicrophoneSource source);
    virtual ~Microphone() = default;

    virtual void Start();
    virtual void Stop();
    virtual bool isRecording() const { return recording_; }
    virtual int sampleRate() const { return source_.sampleRate; }

    // Copies up to `capacity` captured samples not yet read; returns how many.
    virtual size_t ReadData(int16_t* buffer, size_t capacity);

protected:
    Microphone() = default;

private:
    long long CapturedSoFar() const;
    int16_t Sample(long long index) const;

    MicrophoneSource source_;
    bool recording_ = false;
    double startTime_ = 0;
    long long startIndex_ = 0;  // capture index at the last Start
    long long stoppedAt_ = 0;   // capture index at the last Stop
    long long read_ = 0;        // next index to hand out
};

}  // namespace plat
