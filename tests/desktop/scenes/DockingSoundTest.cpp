// Docking heard as a player hears it: Base in the window, the sound device being SDL's disk
// driver, which writes what it played to a file. Off the hangar's mouth the doors are heard
// rumbling open, flown in the tractor beams' hum is heard while they hold the ship, and the doors
// bang shut at the end; each plainly above the engine's idle, none clipping.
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

#include "flight/PlayerSingleton.h"
#include "flight/drives/Engine.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionUtils.h"
#include "platform/audio/AudioSystem.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/xr/Headset.h"
#include "support/DiskAudioFile.h"
#include "support/MissionTestSupport.h"
#include "support/Pilot.h"

using namespace plat;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 48000;
constexpr float kDt = 1.0f / 72;

class DockingSoundTest : public test::MissionsTest {
protected:
    ~DockingSoundTest() override { InputState::ReleaseAll(); }
    // One frame, then a wait so the game keeps pace with the device, which plays in real time.
    void RealTimeFrame() {
        Frames(1, kDt);
        played += kDt;
        std::this_thread::sleep_until(
            opened + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(played)));
    }
    void RealTimeSeconds(double s) {
        for (const double end = played + s; played < end;) RealTimeFrame();
    }
    double Now() const { return std::chrono::duration<double>(Clock::now() - opened).count(); }
    // The device's own clock: how much it has written. On a busy machine the disk driver falls
    // behind the wall clock, and what the game starts now lands after what is written so far.
    double DeviceNow() const { return audio.DeviceNow(); }
    // The loudest 50 ms level (dB) of the left channel between two device times. When the game
    // falls behind the device (a loaded machine, a sanitizer build) the queue runs dry and SDL
    // fills the gap with exact zeros, which the mix never gives while the engine idles: those
    // samples are gaps, not sound, so a window's level is taken over what was played in it.
    double Loudest(double from, double to) const {
        const size_t window = kRate / 20;
        double best = 0;
        for (size_t at = size_t(std::max(from, 0.0) * kRate); at + window <= std::min(left.size(), size_t(to * kRate));
             at += window / 2) {
            double sum = 0;
            size_t played = 0;
            for (size_t i = at; i < at + window; ++i) {
                sum += double(left[i]) * left[i];
                played += left[i] != 0.0f;
            }
            if (played >= window / 4) best = std::max(best, sum / double(played));
        }
        return 10 * std::log10(std::max(best, 1e-12));
    }
    // The share of samples between two device times that are gaps (exact zeros).
    double Gaps(double from, double to) const {
        const size_t a = size_t(std::max(from, 0.0) * kRate), b = std::min(left.size(), size_t(to * kRate));
        if (b <= a) return 0;
        return double(std::count(left.begin() + long(a), left.begin() + long(b), 0.0f)) / double(b - a);
    }
    test::DiskAudioFile audio{"dock"};
    Clock::time_point opened;
    double played = 0;
    std::vector<float> left;
};

TEST_F(DockingSoundTest, TheDoorsTheBeamsAndTheBangAreHeard) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "no display (run under xvfb-run)";
    std::string why;
    ASSERT_TRUE(DesktopSystem::Open(world(), {640, 360, false, false}, why)) << why;
    opened = Clock::now();
    Application::SetHeadless(false);
    Headset::Get().SimulateHeadset(false);
    InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
    SceneManager::SetBuildTimeSlice(1e6);
    Mission* m = AddMission("Home", 0, [](Mission* mm) { MissionUtils::AddDockingStage(mm, false); });
    ASSERT_NE(registry().StartMission(m), nullptr);
    ASSERT_TRUE(WaitForScene("Base"));
    played = Now();
    // Off the mouth on its centre line, nose in and stopped: put there once the warp arrival has
    // let go of the ship, as if flown (the flight is not what is heard).
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    RealTimeSeconds(0.5);
    ship->transform()->set_position({0, 0, -230});
    ship->transform()->set_rotation(Quaternion::identity());
    ship->GetComponent<Engine>()->speed = 0;
    ship->GetComponent<Rigidbody>()->set_velocity(Vector3::zero());
    InputState::SetAxis("Axis 4", 1);  // the lever pulled back: the warp arrival's full speed off
    HangerDoors* doors = GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>();

    // Device times of what happens in the game, read off the device as they happen (software
    // drawing may keep frames behind it, and the device may fall behind the wall clock).
    double idleFrom = DeviceNow(), openingAt = -1, openAt = -1, heldAt = -1, releasedAt = -1, closingAt = -1,
           closedAt = -1;
    while (DeviceNow() < idleFrom + 60 && closedAt < 0) {
        RealTimeFrame();
        const double now = DeviceNow();
        if (openingAt < 0 && doors->state == HangerDoors::DoorState::Opening) openingAt = now;
        if (openAt < 0 && doors->IsOpen()) {
            openAt = now;
            InputState::SetAxis("Axis 4", -1.0f / 3);  // in at a third of full speed
        }
        const bool held = test::Pilot::HeldByBeams();
        if (heldAt < 0 && held) {
            heldAt = now;
            InputState::SetAxis("Axis 4", 0);
        }
        if (heldAt > 0 && releasedAt < 0 && !held) releasedAt = now;
        if (closingAt < 0 && doors->state == HangerDoors::DoorState::Closing) closingAt = now;
        if (closingAt > 0 && doors->state == HangerDoors::DoorState::Closed) closedAt = now;
    }
    ASSERT_GT(openAt, 0) << "the doors never opened";
    ASSERT_GT(releasedAt, 0) << "the beams never took the ship, or never let go";
    ASSERT_GT(heldAt, openAt);
    ASSERT_GT(closedAt, 0) << "the doors never closed";
    RealTimeSeconds(1);
    // On a busy machine the disk driver writes behind the wall clock: let the file reach a
    // second past the closing before the device is closed.
    const auto wanted = std::uintmax_t((closedAt + 1) * kRate) * sizeof(float) * 2;
    for (double until = Now() + 20; Now() < until; RealTimeFrame()) {
        std::error_code error;
        if (std::filesystem::file_size(audio.path(), error) >= wanted) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    world().System<AudioSystem>().SetOutput(nullptr);  // closes the device, ending the file

    float peak = 0;
    left = audio.ReadLeft(&peak);
    ASSERT_GT(left.size(), size_t((closedAt + 0.5) * kRate));
    const double lead = 0.05;
    const double idle = Loudest(idleFrom + lead, openingAt - 0.1 + lead);
    const double opening = Loudest(openingAt + lead, openAt + lead);
    const double beams = Loudest(heldAt + 0.5 + lead, releasedAt + lead);
    // The bang is 0.95 of the way through the closing, the state's end 0.98: the last part.
    const double bang = Loudest(closedAt - 0.4 + lead, closedAt + 0.5 + lead);
    std::cout << "device file " << double(left.size()) / kRate << " s; peak " << 20 * std::log10(peak)
              << " dB; loudest 50 ms: idle " << idle << " dB, doors opening " << opening << " dB, beams "
              << beams << " dB, bang " << bang
              << " dB; opening at " << openingAt << " s, open at " << openAt << " s, held " << heldAt << " to " << releasedAt
              << " s, closed at " << closedAt << " s; gaps " << 100 * Gaps(idleFrom, closedAt) << " %\n";
    EXPECT_GT(opening, idle + 6);
    EXPECT_GT(beams, idle + 3);
    EXPECT_GT(bang, idle + 6);
    EXPECT_LT(peak, 0.9f);  // no clipping
}

}  // namespace
