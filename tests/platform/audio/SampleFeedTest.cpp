#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SampleFeed.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

constexpr int kFeedRate = 48000;
constexpr int kDeviceRate = 44100;
constexpr float kDt = 0.02f;

class SampleFeedTest : public test::WorldTest {
protected:
    SampleFeedTest() {
        GameObject::Create("Ears")->AddComponent<AudioListener>();
        auto* go = GameObject::Create("Talker");
        source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->volume = 0.5f;
        // 0.3 s of room, playing from 60 ms queued.
        source->feed = std::make_shared<SampleFeed>(kFeedRate, kFeedRate * 3 / 10, kFeedRate * 6 / 100);
        packet.resize(kFeedRate / 50);
    }
    // One 20 ms packet of tone pushed (unless `gap`), one frame stepped and mixed.
    void Frame(bool gap = false) {
        if (!gap) {
            for (float& v : packet) {
                v = 0.8f * float(std::sin(2 * std::numbers::pi * 250.0 * double(index++) / kFeedRate));
            }
            source->feed->Push(packet.data(), packet.size());
        }
        Frames(1, kDt);
        const std::vector<float>& mix =
            mixer.Mix(world().System<AudioSystem>().sources(), nullptr, AudioListener::volume(), kDt);
        for (size_t i = 0; i + 1 < mix.size(); i += 2) left.push_back(mix[i]);
    }
    double Rms(size_t from, size_t to) const {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += double(left[i]) * left[i];
        return std::sqrt(sum / double(to - from));
    }
    AudioSource* source = nullptr;
    AudioMixer mixer{kDeviceRate};
    std::vector<float> packet, left;
    long long index = 0;
};

TEST_F(SampleFeedTest, PacketsPlayAtTheirPitchAndLevelAfterThePrebufferAndAgainAfterAGap) {
    Frame();
    Frame();
    const size_t waited = left.size();
    for (float v : left) EXPECT_EQ(v, 0.0f);  // 40 ms queued: not yet playing
    for (int f = 0; f < 50; ++f) Frame();
    const size_t talking = left.size();
    // The tone at its own pitch through the device's rate, scaled by the source's volume.
    int crossings = 0;
    for (size_t i = waited + 1; i < talking; ++i) crossings += left[i - 1] < 0 && left[i] >= 0;
    const double seconds = double(talking - waited) / kDeviceRate;
    EXPECT_NEAR(crossings / seconds, 250.0, 10.0);
    EXPECT_NEAR(Rms(waited + 100, talking), 0.5 * 0.8 / std::sqrt(2.0), 0.02);

    // The talker stops: what was queued plays out, then silence without a click of stale sound.
    for (int f = 0; f < 10; ++f) Frame(true);
    EXPECT_LT(Rms(left.size() - kDeviceRate / 20, left.size()), 1e-6);
    EXPECT_FALSE(source->feed->playing());
    EXPECT_GT(source->feed->starved(), 0u);

    // And talks again; warm, nothing is allocated per packet or per mix (the recording is
    // given its room first).
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_TRUE(source->feed->playing());
    EXPECT_GT(Rms(left.size() - kDeviceRate / 20, left.size()), 0.2);
    left.reserve(left.size() + 100000);
    const long long warm = alloc::Now();
    for (int f = 0; f < 20; ++f) Frame();
    EXPECT_EQ(alloc::Now() - warm, 0);
}

TEST(SampleFeed, AFullRingDropsTheOldest) {
    SampleFeed feed(1000, 10, 2);
    std::vector<float> ramp(25);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 100;
    feed.Push(ramp.data(), ramp.size());
    EXPECT_EQ(feed.queued(), 10u);
    EXPECT_EQ(feed.overflowed(), 15u);
    float out[2 * 4] = {};
    feed.MixInto(out, 4, 1000, 1, 1);
    EXPECT_FLOAT_EQ(out[0], 0.15f);  // the newest ten are kept
    EXPECT_FLOAT_EQ(out[6], 0.18f);
    EXPECT_EQ(feed.queued(), 6u);
}

}  // namespace
