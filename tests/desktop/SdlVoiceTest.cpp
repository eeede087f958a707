// A voice the whole way through SDL: captured by the disk driver from a file, encoded, decoded as
// on a listener's peer, fed to a source and played to the disk driver's output file, which is
// read back and measured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SampleFeed.h"
#include "platform/desktop/SdlAudioOutput.h"
#include "platform/desktop/SdlMicrophone.h"
#include "platform/services/PlatformServices.h"
#include "platform/voice/VoiceDecoder.h"
#include "platform/voice/VoiceEncoder.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class SdlVoiceTest : public test::WorldTest {
protected:
    SdlVoiceTest() {
        const auto tmp = std::filesystem::temp_directory_path();
        in = tmp / ("korvane-voice-in-" + std::to_string(::getpid()) + ".raw");
        out = tmp / ("korvane-voice-out-" + std::to_string(::getpid()) + ".raw");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILEIN", in.c_str(), 1);
        ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    }
    ~SdlVoiceTest() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILEIN");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(in);
        std::filesystem::remove(out);
    }
    std::filesystem::path in, out;
};

TEST_F(SdlVoiceTest, ACapturedToneComesOutOfTheListenersDeviceAtItsPitchAndLevel) {
    {
        std::ofstream f(in, std::ios::binary);
        for (int i = 0; i < 48000; ++i) {
            const int16_t v = int16_t(std::lround(0.4 * 32767 * std::sin(2 * 3.14159265 * 400 * i / 48000.0)));
            f.write(reinterpret_cast<const char*>(&v), sizeof v);
        }
    }
    std::string why;
    ASSERT_TRUE(SdlAudioOutput::Open(world(), why)) << why;
    SdlMicrophone::Install(world());
    std::unique_ptr<Microphone> mic = world().System<PlatformServices>().CreateMicrophone();
    ASSERT_TRUE(mic);
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    auto* source = GameObject::Create("Talker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->feed = std::make_shared<SampleFeed>(VoiceFormat::kRate, VoiceFormat::kRate * 3 / 10, VoiceFormat::kRate * 6 / 100);
    VoiceEncoder encoder(mic->sampleRate());
    VoiceDecoder decoder;
    std::vector<int16_t> buf(9600);
    std::vector<uint8_t> packet;
    std::vector<float> frame(VoiceFormat::kFrameSamples);
    mic->Start();
    const float dt = 1.0f / 60;
    for (int f = 0; f < 30; ++f) {
        const size_t n = mic->ReadData(buf.data(), buf.size());
        encoder.Write(buf.data(), n);
        while (encoder.ReadPacket(packet)) {
            const int got = decoder.Decode(packet.data(), packet.size(), frame.data());
            source->feed->Push(frame.data(), size_t(got));
        }
        Frames(1, dt);
        std::this_thread::sleep_for(std::chrono::duration<float>(dt));
    }
    mic->Stop();
    mic.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    world().System<AudioSystem>().SetOutput(nullptr);

    std::ifstream f(out, std::ios::binary);
    std::vector<float> played;
    float stereo[2];
    while (f.read(reinterpret_cast<char*>(stereo), sizeof stereo)) played.push_back(stereo[0]);
    // The sounding part: a loaded machine can starve the device (or the feed) for a moment, and
    // what plays then is silence inside the tone, not tone. Silent runs longer than a sine's own
    // few samples about zero are left out, the device's lead-in with them.
    std::vector<bool> silent(played.size(), false);
    for (size_t i = 0; i < played.size();) {
        size_t j = i;
        while (j < played.size() && std::fabs(played[j]) < 1e-3f) ++j;
        if (j - i > 8) std::fill(silent.begin() + long(i), silent.begin() + long(j), true);
        i = j > i ? j : i + 1;
    }
    int crossings = 0;
    size_t sounding = 0;
    float peak = 0;
    double sum = 0;
    for (size_t i = 1; i < played.size(); ++i) {
        if (silent[i]) continue;
        ++sounding;
        peak = std::max(peak, std::fabs(played[i]));
        sum += double(played[i]) * played[i];
        crossings += !silent[i - 1] && played[i - 1] < 0 && played[i] >= 0;
    }
    ASSERT_GT(sounding, 48000u / 10) << "nothing was heard";
    EXPECT_NEAR(crossings / (double(sounding) / 48000), 400, 15);
    EXPECT_NEAR(peak, 0.4f, 0.06f);
    EXPECT_NEAR(std::sqrt(sum / double(sounding)), 0.4 / std::sqrt(2.0), 0.05);
}

}  // namespace
