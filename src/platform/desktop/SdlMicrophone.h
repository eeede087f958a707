#pragma once
// The microphone through SDL's capture device: mono 16-bit samples at the rate the device
// captures at (SDL is asked not to resample), queued by SDL and drained by ReadData.
#include <memory>
#include <string>

#include "platform/services/Microphone.h"

namespace plat {

class World;

class SdlMicrophone : public Microphone {
public:
    // Makes the world's platform services open SDL's default capture device (or the driver's)
    // whenever a microphone is asked for.
    static void Install(World& world);
    // nullptr with why when there is no capture device.
    static std::unique_ptr<Microphone> Open(std::string& why);
    ~SdlMicrophone() override;
    SdlMicrophone(const SdlMicrophone&) = delete;
    SdlMicrophone& operator=(const SdlMicrophone&) = delete;

    void Start() override;
    void Stop() override;
    bool isRecording() const override { return recording_; }
    int sampleRate() const override { return rate_; }
    size_t ReadData(int16_t* buffer, size_t capacity) override;

private:
    SdlMicrophone(unsigned device, int rate) : device_(device), rate_(rate) {}
    unsigned device_;
    int rate_;
    bool recording_ = false;
};

}  // namespace plat
