/*
 * Synthesised sine clips are played in a test world and judged by the mixed output alone: its
 * peaks, how long it sounds and how often it crosses zero. Each frame steps the world first, then
 * mixes the sources held by the AudioSystem, and the interleaved result is split into a left and a
 * right recording. Sources made within one test share the world and the mixer, so a test must stop
 * or switch off an earlier source before it measures the next one alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Clips and mixer share this rate, so at pitch 1 a clip frame lasts one output frame. A step of
// kDt is 0.05 * 8000 = 400 frames.
constexpr int kRate = 8000;
constexpr float kDt = 0.05f;

// Channel 0 carries the wave and the others its negative, so the two sides of a stereo clip cancel
// when added. A mixer that blended them would be found out.
std::shared_ptr<AudioClip> Sine(float hz, float seconds, int channels = 1) {
    std::vector<float> s;
    const int frames = int(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        const float v = std::sin(2 * 3.14159265f * hz * float(i) / kRate);
        for (int c = 0; c < channels; ++c) s.push_back(c == 0 ? v : -v);
    }
    return AudioClip::FromSamples("sine", std::move(s), kRate, channels);
}

struct Heard {
    std::vector<float> left, right;
    float Peak(const std::vector<float>& v) const {
        float p = 0;
        for (float x : v) p = std::max(p, std::fabs(x));
        return p;
    }
    // Samples from the first to the last one that is not silent.
    int SoundingLength() const {
        // Silence between the two ends counts too, so a gap inside the sound does not shorten the
        // result. When nothing sounds, first stays -1 and the length is 0.
        int first = -1, last = -1;
        for (int i = 0; i < int(left.size()); ++i) {
            if (std::fabs(left[size_t(i)]) > 1e-4f || std::fabs(right[size_t(i)]) > 1e-4f) {
                if (first < 0) first = i;
                last = i;
            }
        }
        return first < 0 ? 0 : last - first + 1;
    }
    // Reads the left side only. A step from below zero to zero or above counts once per cycle, and
    // the last cycle counts when silence follows it. Plain silence adds nothing.
    int RisingZeroCrossings() const {
        int n = 0;
        for (size_t i = 1; i < left.size(); ++i) n += left[i - 1] < 0 && left[i] >= 0;
        return n;
    }
};

class AudioMixerTest : public test::WorldTest {
protected:
    AudioMixerTest() {
        auto* ears = GameObject::Create("Ears");
        listener = ears->AddComponent<AudioListener>();
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip, Vector3 at = Vector3::zero()) {
        auto* go = GameObject::Create("Speaker");
        go->transform()->set_position(at);
        auto* s = go->AddComponent<AudioSource>();
        // The tests start their sources themselves, so this is cleared before any frame is
        // stepped.
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }
    // Steps frames and mixes each one, as the output does after every frame.
    Heard Run(int frames) {
        Heard h;
        for (int f = 0; f < frames; ++f) {
            Frames(1, kDt);
            const std::vector<float>& mix =
                mixer.Mix(world().System<AudioSystem>().sources(), listener, AudioListener::volume(), kDt);
            // Left samples sit at even indices and right ones at odd; the bound keeps i + 1 inside
            // the mix.
            for (size_t i = 0; i + 1 < mix.size(); i += 2) {
                h.left.push_back(mix[i]);
                h.right.push_back(mix[i + 1]);
            }
        }
        return h;
    }
    AudioMixer mixer{kRate};
    AudioListener* listener = nullptr;
};

TEST_F(AudioMixerTest, ClipComesOutAtItsLengthPitchAndVolume) {
    struct Case {
        float pitch, volume;
    } cases[] = {{1, 1}, {2, 0.5f}, {0.5f, 0.25f}};
    for (const Case& c : cases) {
        AudioSource* s = Source(Sine(200, 0.5f));
        s->pitch = c.pitch;
        s->volume = c.volume;
        s->Play();
        // At pitch 2 the clip takes 5 frames and at 0.5 it takes 20. The four extra frames let it
        // end within the run, so the trailing silence bounds its length and isPlaying has turned
        // false.
        const Heard h = Run(int(0.5f / c.pitch / kDt) + 4);
        const float seconds = 0.5f / c.pitch;
        EXPECT_NEAR(h.SoundingLength(), seconds * kRate, 3) << "pitch " << c.pitch;
        // Pitch changes the length and the tone together: at pitch 2, 400 Hz for 0.25 s, and at
        // 0.5, 100 Hz for 1 s. Each case therefore expects 100 crossings, and the length check
        // above tells them apart.
        EXPECT_NEAR(h.RisingZeroCrossings(), 200 * c.pitch * seconds, 1.5) << "pitch " << c.pitch;
        EXPECT_NEAR(h.Peak(h.left), c.volume, 0.02f) << "pitch " << c.pitch;
        EXPECT_NEAR(h.Peak(h.right), c.volume, 0.02f);
        EXPECT_FALSE(s->isPlaying());
        s->gameObject()->SetActive(false);
    }
    // Every frame covers its share of samples exactly, whatever the fraction left over.
    EXPECT_EQ(Run(7).left.size(), size_t(7 * kDt * kRate + 0.5f));
}

TEST_F(AudioMixerTest, LoopsOneShotsStereoAndTheSwitchesOverThem) {
    // A stereo clip keeps its sides; a loop goes on past its length.
    AudioSource* hum = Source(Sine(100, 0.1f, 2));
    hum->loop = true;
    hum->Play();
    // Ten frames are 0.5 s, five times round the 0.1 s clip, so 50 cycles are expected.
    Heard h = Run(10);
    EXPECT_GE(h.SoundingLength(), int(h.left.size()) - 1);  // all but the sine's first zero
    EXPECT_NEAR(h.RisingZeroCrossings(), 100 * 10 * kDt, 1.5);
    EXPECT_NEAR(h.left[40] + h.right[40], 0, 1e-4f);

    // One-shots add on top with their own scale; the listener volume scales all.
    AudioSource* gun = Source(nullptr);
    gun->PlayOneShot(Sine(100, 0.1f), 0.5f);
    // Stopped before the next run, so the shot is measured alone. Its scale 0.5 times the
    // listener's 0.5 gives the peak of 0.25, and its 800 samples fit in the 1600 of four frames.
    hum->Stop();
    AudioListener::set_volume(0.5f);
    h = Run(4);
    EXPECT_NEAR(h.Peak(h.left), 0.25f, 0.02f);
    EXPECT_NEAR(h.SoundingLength(), 0.1f * kRate, 3);

    // Muted, paused, listener paused or game paused: nothing is heard.
    AudioListener::set_volume(1);
    hum->Play();
    hum->mute = true;
    EXPECT_EQ(Run(2).SoundingLength(), 0);
    hum->mute = false;
    hum->Pause();
    EXPECT_EQ(Run(2).SoundingLength(), 0);
    hum->UnPause();
    AudioListener::set_pause(true);
    EXPECT_EQ(Run(2).SoundingLength(), 0);
    // Sound coming back shows that the silences above came from the switches and not from the hum
    // having ended.
    AudioListener::set_pause(false);
    EXPECT_GT(Run(2).SoundingLength(), 0);
}

TEST_F(AudioMixerTest, PositionedSourcesFallOffWithDistanceAndPanToTheirSide) {
    // Full level holds up to the minimum distance. Beyond it the expected values follow minimum
    // over distance, so four times as far gives 0.25.
    EXPECT_FLOAT_EQ(AudioMixer::Attenuation(0), 1);
    EXPECT_FLOAT_EQ(AudioMixer::Attenuation(AudioMixer::kMinDistance), 1);
    EXPECT_FLOAT_EQ(AudioMixer::Attenuation(4 * AudioMixer::kMinDistance), 0.25f);

    // The listener is never moved, so positions are relative to where it was created. Straight
    // ahead both sides get the plain falloff; fully to one side that side gets it times the square
    // root of 2, as in 0.5 * 1.4142 = 0.7071, and the other gets nothing. Blend mixes flat and
    // positioned levels: halfway between 1 and 0.5 is 0.75.
    struct Case {
        Vector3 at;
        float blend;
        float left, right;  // peaks
    } cases[] = {
        {{0, 0, 2 * AudioMixer::kMinDistance}, 1, 0.5f, 0.5f},      // ahead: half, both sides
        {{2 * AudioMixer::kMinDistance, 0, 0}, 1, 0.0f, 0.7071f},   // to the right: right only
        {{-4 * AudioMixer::kMinDistance, 0, 0}, 1, 0.3536f, 0.0f},  // far left
        {{2 * AudioMixer::kMinDistance, 0, 0}, 0, 1.0f, 1.0f},      // flat: position ignored
        {{0, 0, 2 * AudioMixer::kMinDistance}, 0.5f, 0.75f, 0.75f},
    };
    for (const Case& c : cases) {
        AudioSource* s = Source(Sine(100, 0.2f), c.at);
        s->spatialBlend = c.blend;
        s->Play();
        const Heard h = Run(3);
        EXPECT_NEAR(h.Peak(h.left), c.left, 0.02f) << c.at.ToString() << " blend " << c.blend;
        EXPECT_NEAR(h.Peak(h.right), c.right, 0.02f) << c.at.ToString() << " blend " << c.blend;
        // Three frames cover only 0.15 s of the 0.2 s clip, so this source would still sound in
        // the next case.
        s->gameObject()->SetActive(false);
    }
}

}  // namespace
