// The shipped sounds as a listener would judge them, by their numbers: every clip plays (it has
// sound), none is near clipping, and the menu click, a shot, an explosion and a radio line each
// sound like what they are (length, where the energy sits, how bright).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/scene/Content.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

struct Measure {
    double seconds = 0, peak = 0, rms = 0;
    double early = 0;      // share of the energy in the first 50 ms
    double crossings = 0;  // zero crossings a second: about twice the dominant frequency
};

Measure Listen(const AudioClip& c) {
    Measure m;
    const auto& d = c.data();
    m.seconds = c.length();
    double sum = 0, first = 0;
    int cross = 0;
    const size_t early = size_t(0.05 * c.frequency());
    for (size_t i = 0; i < d.size(); ++i) {
        const double v = c.sample(i);
        m.peak = std::max(m.peak, std::fabs(v));
        sum += v * v;
        if (i < early) first += v * v;
        if (i > 0 && (d[i - 1] < 0) != (v < 0)) ++cross;
    }
    m.rms = d.empty() ? 0 : std::sqrt(sum / double(d.size()));
    m.early = sum > 0 ? first / sum : 0;
    m.crossings = m.seconds > 0 ? cross / m.seconds : 0;
    return m;
}

double Db(double v) {
    return 20 * std::log10(std::max(v, 1e-9));
}

class SoundContentTest : public test::WorldTest {};

TEST_F(SoundContentTest, EveryShippedClipIsHeardAndNoneNearsFullScale) {
    const std::filesystem::path root = std::filesystem::path(Content::Dir()) / "resources";
    int clips = 0;
    for (const char* folder : {"Audio", "Chatter"}) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (e.path().extension() != ".opus") continue;
            const std::string path = std::filesystem::relative(e.path(), root).replace_extension().string();
            auto clip = AudioClip::Load(path);
            ASSERT_NE(clip, nullptr) << path;
            const Measure m = Listen(*clip);
            EXPECT_GT(m.seconds, 0.05) << path;
            EXPECT_GT(Db(m.rms), -45) << path << " is close to silent";
            // The loudest clips are made to peak at -10 dB; the codec may overshoot a little.
            EXPECT_LT(Db(m.peak), -8) << path;
            ++clips;
        }
    }
    EXPECT_GE(clips, 96);  // 48 effects and the 48 radio lines
}

TEST_F(SoundContentTest, TheClickTheShotTheBlastAndTheRadioSoundLikeThemselves) {
    auto measure = [](const char* path) {
        auto clip = AudioClip::Load(path);
        EXPECT_NE(clip, nullptr) << path;
        const Measure m = clip ? Listen(*clip) : Measure{};
        std::cout << path << ": " << m.seconds << " s, peak " << Db(m.peak) << " dB, rms " << Db(m.rms)
                  << " dB, first 50 ms " << m.early * 100 << " %, " << m.crossings << " crossings/s\n";
        return m;
    };
    // The menu click: a 0.1 s tick around 2 kHz, nearly all in its first 50 ms.
    const Measure click = measure("Audio/Cockpit/UiClick");
    EXPECT_LE(click.seconds, 0.11);
    EXPECT_GT(click.early, 0.9);
    EXPECT_NEAR(click.crossings, 4000, 1200);
    EXPECT_NEAR(Db(click.peak), -14, 1.5);
    // A cannon shot: short and sharp, most of it in the first 50 ms.
    const Measure shot = measure("Audio/Weapons/AutoCannon");
    EXPECT_LE(shot.seconds, 0.2);
    EXPECT_GT(shot.early, 0.7);
    EXPECT_NEAR(Db(shot.peak), -14, 1.5);
    // A ship's explosion: long, dark (few crossings: its energy is low) and still going.
    const Measure blast = measure("Audio/Explosions/Ship");
    EXPECT_GE(blast.seconds, 3);
    EXPECT_LT(blast.early, 0.2);
    EXPECT_LT(blast.crossings, 2000);
    EXPECT_NEAR(Db(blast.peak), -10, 1.5);
    // A radio line: seconds of speech in the voice band, above the fight.
    const Measure radio = measure("Chatter/general/Control/ProceedToDock");
    EXPECT_GT(radio.seconds, 2);
    EXPECT_LT(radio.seconds, 8);
    EXPECT_GT(Db(radio.rms), -32);
    EXPECT_GT(radio.crossings, 400);
    EXPECT_LT(radio.crossings, 5000);
    EXPECT_NEAR(Db(radio.peak), -12, 1.5);
}

}  // namespace
