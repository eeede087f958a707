// A fight heard as a player hears it: the flight scene in the window, the sound device being
// SDL's disk driver, which writes what it played to a file. The player shoots the fighter down;
// the file then holds the engine, the guns, the hits and the blast, loud enough to hear and
// nowhere near clipping.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include "core/Config.h"
#include "flight/drives/Engine.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "platform/audio/AudioSystem.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/xr/Headset.h"
#include "support/DiskAudioFile.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 48000;

class FightSoundTest : public test::StartupTest {
protected:
    ~FightSoundTest() override { InputState::ReleaseAll(); }
    // One frame, then a wait so the game keeps pace with the device, which plays in real time.
    void RealTimeFrame() {
        Frames(1, kDt);
        played += kDt;
        std::this_thread::sleep_until(
            opened + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(played)));
    }
    // Seconds since the device opened: the file's clock, which runs on whether or not the
    // frames keep up (a slow frame leaves silence in the file, not a shift).
    double Now() const { return std::chrono::duration<double>(Clock::now() - opened).count(); }
    // The loudest short-window level (dB) of the left channel between two device times.
    double Loudest(const std::vector<float>& left, double from, double to) const {
        const size_t window = kRate / 20;
        double best = 0;
        for (size_t at = size_t(std::max(from, 0.0) * kRate);
             at + window <= std::min(left.size(), size_t(to * kRate)); at += window / 2) {
            double sum = 0;
            for (size_t i = at; i < at + window; ++i) sum += double(left[i]) * left[i];
            best = std::max(best, sum / window);
        }
        return 10 * std::log10(std::max(best, 1e-12));
    }
    static constexpr float kDt = 1.0f / 72;
    test::DiskAudioFile audio{"fight"};
    Clock::time_point opened;
    double played = 0;
};

TEST_F(FightSoundTest, AFightIsHeardFromTheGunsToTheBlastWithoutClipping) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "no display (run under xvfb-run)";
    std::string why;
    ASSERT_TRUE(DesktopSystem::Open(world(), {640, 360, false, false}, why)) << why;
    opened = Clock::now();
    Application::SetHeadless(false);
    Headset::Get().SimulateHeadset(false);
    InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
    NextFrame();
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    GameObject* fighter = GameObject::Find("Parked Fighter");
    ASSERT_NE(fighter, nullptr);
    Ref<GameObject> target = fighter;
    Health* health = fighter->GetComponent<Health>();
    fighter->transform()->set_position({0, 150, 600});
    fighter->transform()->set_eulerAngles({0, 180, 0});
    fighter->GetComponent<Engine>()->SetRequested(0, 0, 0, 0, 0, 0.1f);
    health->health = 1;  // the first hit kills: the test is of the sound, not of the marksmanship
    played = Now();

    // The generic pad: yaw axis 1, pitch axis 2 inverted, speed axis 4 inverted, fire button 5.
    double firstShot = -1, kill = -1;
    const double quietUntil = Now();
    while (target && health->isAlive() && Now() < quietUntil + 30) {
        const Vector3 to = fighter->transform()->position() - ship->transform()->position();
        const Vector3 v = ship->transform()->InverseTransformDirection(to);
        const float off = std::atan2(std::hypot(v.x, v.y), v.z);
        const float range = to.magnitude();
        // The first 1.5 s the engine is heard alone.
        const bool fire = range * std::sin(off) < 2 && range < 700 && Now() > quietUntil + 1.5;
        const float speed = ship->GetComponent<Engine>()->speed;
        InputState::SetAxis("Axis 1", std::clamp(std::atan2(v.x, v.z) * 60, -1.0f, 1.0f));
        InputState::SetAxis("Axis 2", -std::clamp(-std::atan2(v.y, v.z) * 60, -1.0f, 1.0f));
        InputState::SetAxis("Axis 4", range > 700 ? -1.0f : speed > 5 ? 1.0f : 0.0f);
        InputState::SetKey(Config::JoystickButton(0, 5), fire);
        if (fire && firstShot < 0) firstShot = Now();
        RealTimeFrame();
    }
    ASSERT_FALSE(health->isAlive())
        << "the fighter survived at " << health->health << ", first shot " << firstShot << ", range "
        << (fighter->transform()->position() - ship->transform()->position()).magnitude() << ", speed "
        << ship->GetComponent<Engine>()->speed;
    kill = Now();
    InputState::SetKey(Config::JoystickButton(0, 5), false);
    for (const double end = played + 3.5; played < end;) RealTimeFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    world().System<AudioSystem>().SetOutput(nullptr);  // closes the device, ending the file

    float peak = 0;
    const std::vector<float> left = audio.ReadLeft(&peak);
    ASSERT_GT(left.size(), size_t(kill * kRate));
    // Device time runs 50 ms behind the game (the lead queued at opening), with some jitter.
    const double lead = 0.05, slack = 0.2;
    const double engine = Loudest(left, quietUntil + lead, firstShot);
    const double guns = Loudest(left, firstShot + lead, kill);
    // After the last shot's 0.15 s has died away, what is left is the blast.
    const double blast = Loudest(left, kill + lead + slack, kill + 2);
    std::cout << "device file " << double(left.size()) / kRate << " s; peak " << 20 * std::log10(peak)
              << " dB; loudest 50 ms: engine before the fight " << engine << " dB, guns " << guns
              << " dB, the kill's blast " << blast << " dB; first shot at " << firstShot << " s, kill at "
              << kill << " s\n";
    EXPECT_GT(engine, -70);  // the hum idles low but is there
    EXPECT_GT(guns, -35);    // the guns, hits and the blast are plainly heard
    EXPECT_GT(blast, -35);
    EXPECT_GT(guns, engine + 6);  // and stand above the engine
    EXPECT_GT(blast, engine + 6);
    EXPECT_LT(peak, 0.9f);  // no clipping
}

}  // namespace
