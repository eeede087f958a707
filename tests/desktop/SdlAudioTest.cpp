// Sound through SDL's own device layer: the disk driver writes what the device played to a file,
// which is read back and measured.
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
#include "platform/desktop/SdlAudioOutput.h"
#include "support/DiskAudioFile.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class SdlAudioTest : public test::WorldTest {
protected:
    test::DiskAudioFile audio{"audio"};
};

TEST_F(SdlAudioTest, ClipPlayedBySourceComesOutOfTheDeviceAtItsLengthPitchAndVolume) {
    std::string why;
    ASSERT_TRUE(SdlAudioOutput::Open(world(), why)) << why;
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    const int rate = 48000;
    std::vector<float> sine;
    for (int i = 0; i < rate / 4; ++i) sine.push_back(std::sin(2 * 3.14159265f * 440 * float(i) / rate));
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = AudioClip::FromSamples("a", std::move(sine), rate, 1);  // 0.25 s of 440 Hz
    s->volume = 0.5f;
    s->pitch = 2;  // so: 0.125 s of 880 Hz
    s->Play();
    // Frames in real time, as the device plays in real time.
    const float dt = 1.0f / 60;
    for (int f = 0; f < 30; ++f) {
        Frames(1, dt);
        std::this_thread::sleep_for(std::chrono::duration<float>(dt));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    world().System<AudioSystem>().SetOutput(nullptr);  // closes the device, ending the file

    const std::vector<float> out = audio.ReadLeft();
    ASSERT_GT(out.size(), size_t(rate / 4));
    int first = -1, last = -1, crossings = 0;
    float peak = 0;
    for (int i = 0; i < int(out.size()); ++i) {
        const float v = out[size_t(i)];
        if (std::fabs(v) > 1e-4f) {
            if (first < 0) first = i;
            last = i;
        }
        peak = std::max(peak, std::fabs(v));
        if (i > 0 && out[size_t(i) - 1] < 0 && v >= 0) ++crossings;
    }
    ASSERT_GE(first, 0) << "nothing was heard";
    // A loaded machine can starve the device for a moment; what it writes then is silence inside
    // the clip, not clip. Silent runs longer than a sine's own few samples about zero are left out.
    int gaps = 0, run = 0;
    for (int i = first; i <= last; ++i) {
        if (std::fabs(out[size_t(i)]) > 1e-4f) {
            if (run > 8) gaps += run;
            run = 0;
        } else {
            ++run;
        }
    }
    EXPECT_NEAR(last - first + 1 - gaps, rate / 8, rate / 200);  // 0.125 s, within 5 ms
    EXPECT_NEAR(crossings, 110, 2);                       // 880 Hz for 0.125 s
    EXPECT_NEAR(peak, 0.5f, 0.02f);
}

}  // namespace
