// A fighter's main flame heard as a player hears it: the sound device is SDL's disk driver, which
// writes what it played to a file. Flying steady the flame is silent; speeding up hard it hisses,
// and speeding up half as hard, half as loud (its volume is the flame's strength).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "flight/Thruster.h"
#include "flight/drives/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/desktop/SdlAudioOutput.h"
#include "platform/engine/scene/Templates.h"
#include "platform/physics/Rigidbody.h"
#include "support/DiskAudioFile.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 48000;
constexpr float kDt = 1.0f / 60;

class ThrusterSoundTest : public test::WorldTest {
protected:
    double DeviceNow() const { return audio.DeviceNow(); }
    // The mean level (dB) of the left channel between two device times, over what was played:
    // exact zeros are the device's fill when the game falls behind, not sound.
    double Level(double from, double to) const {
        double sum = 0;
        size_t n = 0;
        for (size_t i = size_t(from * kRate); i < std::min(left.size(), size_t(to * kRate)); ++i)
            if (left[i] != 0.0f) sum += double(left[i]) * left[i], ++n;
        return n < size_t(kRate / 10) ? -120 : 10 * std::log10(std::max(sum / double(n), 1e-12));
    }
    test::DiskAudioFile audio{"thruster"};
    std::vector<float> left;
};

TEST_F(ThrusterSoundTest, TheMainFlameHissesAsLoudAsItBurns) {
    std::string why;
    ASSERT_TRUE(SdlAudioOutput::Open(world(), why)) << why;
    const Clock::time_point opened = Clock::now();
    Transform* ears = GameObject::Create("Ears")->transform();
    ears->gameObject()->AddComponent<AudioListener>();
    // The fighter flown by hand, 12 units ahead, flying across the view.
    GameObject* fighter = Instantiate("Fighter");
    ASSERT_NE(fighter, nullptr);
    if (auto* a = fighter->GetComponent<Animator>()) a->set_enabled(false);
    fighter->GetComponent<Engine>()->set_enabled(false);
    auto* body = fighter->GetComponent<Rigidbody>();
    Transform* t = fighter->transform();
    t->SetPositionAndRotation({0, 0, 12}, Quaternion::LookRotation(Vector3{1, 0, 0}, Vector3::up()));
    Thruster* main = fighter->transform()->Find("Thrusters/Main")->gameObject()->GetComponent<Thruster>();
    double played = 0;
    float speed = 4, thrustSum = 0;
    int thrustFrames = 0;
    // Frames in real time, as the device plays in real time, noting the flame's mean thrust.
    auto fly = [&](double seconds, float accel) {
        thrustSum = 0;
        thrustFrames = 0;
        for (const double end = played + seconds; played < end; played += kDt) {
            speed += accel * kDt;
            body->set_velocity(t->forward() * speed);
            ears->set_position(t->position() - Vector3{0, 0, 12});  // kept 12 off, abeam
            Frames(1, kDt);
            thrustSum += main->thrust();
            ++thrustFrames;
            std::this_thread::sleep_until(
                opened + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(played)));
        }
        return DeviceNow();
    };
    const double steadyFrom = fly(0.8, 0);  // the start delay over, the averages settled
    const double steadyTo = fly(0.4, 0);
    const double fullFrom = fly(0.2, 30);  // the flame lights and the averages fill
    const double fullTo = fly(0.5, 30);
    const float fullThrust = thrustSum / float(thrustFrames);
    fly(0.3, 0);
    const double halfFrom = fly(0.2, 15);
    const double halfTo = fly(0.5, 15);
    const float halfThrust = thrustSum / float(thrustFrames);
    fly(0.1, 0);
    world().System<AudioSystem>().SetOutput(nullptr);  // closes the device, ending the file

    left = audio.ReadLeft();
    const double steady = Level(steadyFrom, steadyTo), full = Level(fullFrom, fullTo),
                 half = Level(halfFrom, halfTo);
    std::cout << "steady " << steady << " dB, full " << full << " dB (thrust " << fullThrust << "), half " << half
              << " dB (thrust " << halfThrust << ")\n";
    EXPECT_GT(fullThrust, 0.9f);
    EXPECT_NEAR(halfThrust, 0.5f, 0.15f);
    EXPECT_LT(steady, -60) << "a steady flight is silent";
    EXPECT_GT(full, -40) << "the flame is heard";
    EXPECT_LT(full, -6) << "and does not clip";
    // Volume follows thrust: the half burn's level is the full one's plus 20 log10 of their ratio.
    EXPECT_NEAR(half - full, 20 * std::log10(halfThrust / fullThrust), 2.5);
}

}  // namespace
