// The microphone through SDL's capture layer: the disk driver captures from a file of samples.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/desktop/SdlMicrophone.h"
#include "platform/services/PlatformServices.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Writes one second of a 500 Hz sine as 16-bit samples, has SDL's disk driver serve it as a
// capture device, and checks the rate, pitch and peak of what the microphone returns. The driver's
// environment variables are set before the microphone is installed and created, and stay set until
// it is destroyed.
class SdlMicrophoneTest : public test::WorldTest {};

TEST_F(SdlMicrophoneTest, CapturesWhatTheDeviceHearsAtTheDevicesRateThroughThePlatformServices) {
    const auto file =
        std::filesystem::temp_directory_path() / ("korvane-mic-" + std::to_string(::getpid()) + ".raw");
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 48000; ++i) {
            const int16_t v = int16_t(std::lround(8000 * std::sin(2 * 3.14159265 * 500 * i / 48000.0)));
            out.write(reinterpret_cast<const char*>(&v), sizeof v);
        }
    }
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILEIN", file.c_str(), 1);
    SdlMicrophone::Install(world());
    std::unique_ptr<Microphone> mic = world().System<PlatformServices>().CreateMicrophone();
    ASSERT_TRUE(mic);
    EXPECT_EQ(mic->sampleRate(), 48000);
    mic->Start();
    std::vector<int16_t> got, buf(9600);
    // Waits at most 40 * 20 ms = 0.8 s for 0.2 s of sound.
    for (int i = 0; i < 40 && got.size() < 9600; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const size_t n = mic->ReadData(buf.data(), buf.size());
        // A read may return fewer samples than asked for, so only the first n are kept.
        got.insert(got.end(), buf.begin(), buf.begin() + long(n));
    }
    mic->Stop();
    mic.reset();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILEIN");
    std::filesystem::remove(file);
    ASSERT_GE(got.size(), 4800u);
    int crossings = 0, peak = 0;
    for (size_t i = 1; i < got.size(); ++i) {
        // Counts upward zero crossings, one per cycle: 9600 samples last 0.2 s and hold about 100,
        // giving 500 Hz.
        crossings += got[i - 1] < 0 && got[i] >= 0;
        peak = std::max(peak, std::abs(int(got[i])));
    }
    EXPECT_NEAR(crossings / (double(got.size()) / 48000), 500, 15);
    EXPECT_NEAR(peak, 8000, 200);
}

}  // namespace
