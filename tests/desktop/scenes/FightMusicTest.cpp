// A fight's music heard as a player hears it, without a window: the sound device is SDL's disk
// driver, which writes what it played to a file. An enemy within range brings in a combat piece
// on the ship's music, heard above the engine's hum, which is all that is left once the music is
// switched off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include "flight/SituationalMusic.h"
#include "flight/PlayerSingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/desktop/SdlAudioOutput.h"
#include "support/DiskAudioFile.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 48000;

class FightMusicTest : public test::StartupTest {
protected:
    // Frames in step with the device, which plays in real time, until `until` device seconds.
    void PlayUntil(double until) {
        while (played < until) {
            Frames(1, kDt);
            played += kDt;
            std::this_thread::sleep_until(
                opened + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(played)));
        }
    }
    // The mean level (dB) of the left channel between two device times.
    static double Level(const std::vector<float>& left, double from, double to) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = size_t(from * kRate); i < std::min(left.size(), size_t(to * kRate)); ++i, ++n)
            sum += double(left[i]) * left[i];
        return 10 * std::log10(std::max(n ? sum / double(n) : 0.0, 1e-12));
    }
    static constexpr float kDt = 1.0f / 60;
    test::DiskAudioFile audio{"music"};
    Clock::time_point opened;
    double played = 0;
};

TEST_F(FightMusicTest, AnEnemyNearBringsInCombatMusicThatIsHeardAboveTheEngine) {
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    SituationalMusic* music = *SituationalMusic::instance;
    ASSERT_NE(music, nullptr) << "the player's ship carries the music";
    GameObject* fighter = GameObject::Find("Parked Fighter");
    ASSERT_NE(fighter, nullptr);
    fighter->transform()->set_position(ship->transform()->position() + Vector3{0, 0, 1500});
    std::string why;
    ASSERT_TRUE(SdlAudioOutput::Open(world(), why)) << why;
    opened = Clock::now();

    // A check within a second, nothing playing so no fade-out, a second's fade-in.
    PlayUntil(3.5);
    ASSERT_EQ(music->state(), SituationalMusic::NowPlaying::Combat);
    ASSERT_TRUE(music->source()->clip && music->source()->clip->streamed());
    EXPECT_EQ(music->source()->clip->name().rfind("Combat", 0), 0u) << music->source()->clip->name();
    EXPECT_TRUE(music->source()->isPlaying());
    const double withMusic = played;
    music->gameObject()->SetActive(false);
    PlayUntil(withMusic + 1.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    world().System<AudioSystem>().SetOutput(nullptr);  // closes the device, ending the file

    float peak = 0;
    const std::vector<float> left = audio.ReadLeft(&peak);
    ASSERT_GT(left.size(), size_t((withMusic + 1) * kRate));
    // Device time runs a little behind the game; a margin either side of the switch.
    const double music_ = Level(left, 2.3, withMusic);
    const double hum = Level(left, withMusic + 0.4, withMusic + 1.4);
    // What the music adds: the energy with it less the energy without.
    const double added = 10 * std::log10(std::max(std::pow(10, music_ / 10) - std::pow(10, hum / 10), 1e-12));
    std::cout << "with the music " << music_ << " dB, engine alone " << hum << " dB, so the music " << added
              << " dB; peak " << 20 * std::log10(peak) << " dB\n";
    EXPECT_GT(added, -35);  // plainly heard at the default music volume
    EXPECT_GT(added, hum);  // above the engine's hum
    EXPECT_LT(peak, 0.9f);  // no clipping
}

}  // namespace
