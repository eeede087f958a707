/*
 * Drives the simulated headset through wearing, focus, quitting, recentring and device settings,
 * and checks what it reports back. The fixture subscribes to six events and writes each down with
 * the state seen at that moment, so the tests can compare both order and content. Wearing and
 * focus changes need a frame to take effect, so those tests set values, step with Frames and then
 * look at the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/xr/Headset.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class HeadsetTest : public test::WorldTest {
protected:
    HeadsetTest() : hs(Headset::Get()) {
        Listen(hs.HMDMounted, "mounted");
        Listen(hs.HMDUnmounted, "unmounted");
        Listen(hs.VrFocusAcquired, "vr+");
        Listen(hs.VrFocusLost, "vr-");
        Listen(hs.InputFocusAcquired, "input+");
        Listen(hs.InputFocusLost, "input-");
    }
    // The quit request is held by Application, not by this fixture, so a confirmed quit would
    // otherwise still stand when the next test starts.
    ~HeadsetTest() override { Application::ResetQuit(); }

    // Each event with what the headset reported while it was being handled.
    void Listen(Event<>& e, std::string name) {
        // The headset is read when the event fires, not when the handler is added. A capital means
        // on and a small letter off, in the order worn, VR focus, input focus: "unmounted wVI" is
        // a headset taken off with both focuses still held. The name is captured by value because
        // the parameter is gone by then.
        subs.push_back(e.Add([this, name] {
            events.push_back(name + (hs.isUserPresent() ? " W" : " w") + (hs.hasVrFocus() ? "V" : "v") +
                             (hs.hasInputFocus() ? "I" : "i"));
        }));
    }

    Headset& hs;
    std::vector<std::string> events;
    std::vector<Subscription> subs;
};

TEST_F(HeadsetTest, AbsentByDefault) {
    Frames(2);
    EXPECT_FALSE(hs.isPresent());
    EXPECT_FALSE(hs.isVrEnabled());
    EXPECT_FALSE(hs.isUserPresent());
    EXPECT_EQ(hs.activeController(), XRController::None);
    EXPECT_TRUE(hs.displayFrequenciesAvailable().empty());
    EXPECT_EQ(hs.displayFrequency(), 0);
    hs.SetDisplayFrequency(90);
    EXPECT_EQ(hs.displayFrequencyRequests(), std::vector<float>{90}) << "recorded even without a headset";
    EXPECT_TRUE(events.empty());
}

TEST_F(HeadsetTest, WearingAndFocusEventsArriveAtTheNextFrameWithTheWholeState) {
    hs.SimulateHeadset(true);
    EXPECT_TRUE(hs.isVrEnabled());
    EXPECT_EQ(hs.activeController(), XRController::Touch);
    Frames(1);
    EXPECT_TRUE(events.empty()) << "the starting state raises nothing";

    hs.SetUserPresent(false);
    EXPECT_TRUE(hs.isUserPresent()) << "scripted changes wait for the frame";
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"unmounted wVI"}));
    hs.SetVrFocus(false);
    hs.SetInputFocus(false);
    Frames(2);
    // Both changes were made before the same frame, and "vr-" already shows input focus as gone:
    // the new state is complete before the first event is raised.
    EXPECT_EQ(events, (std::vector<std::string>{"unmounted wVI", "vr- wvi", "input- wvi"}));

    // Back on with input focus still lost: a pause handler asking for all three sees it.
    events.clear();
    hs.SetUserPresent(true);
    hs.SetVrFocus(true);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"mounted WVi", "vr+ WVi"}));
    hs.SetInputFocus(true);
    Frames(1);
    EXPECT_EQ(events.back(), "input+ WVI");

    // Unplugged: worn and both focuses go with it.
    events.clear();
    hs.SetPresent(false);
    Frames(1);
    // One call gives three events, and the first already reports all three states as off.
    EXPECT_EQ(events, (std::vector<std::string>{"unmounted wvi", "vr- wvi", "input- wvi"}));
    EXPECT_FALSE(hs.isVrEnabled());
}

TEST_F(HeadsetTest, QuitConfirmationAnswerArrivesNextFrame) {
    hs.SimulateHeadset(true);
    hs.ShowQuitConfirmation();
    Frames(1);
    EXPECT_FALSE(Application::quitRequested()) << "declined by default";
    hs.SetQuitConfirmationAnswer(true);
    hs.ShowQuitConfirmation();
    // Even with the answer set to yes beforehand, showing the confirmation requests nothing until
    // a frame has run.
    EXPECT_FALSE(Application::quitRequested());
    Frames(1);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(hs.quitConfirmationsShown(), 2);
}

TEST_F(HeadsetTest, RecentreMakesTheCurrentHeadPoseTheOrigin) {
    hs.SimulateHeadset(true);
    hs.SetHeadPose(Pose{{1, 1.6f, 2}, Quaternion::Euler(10, 90, 0)});
    Frames(1);
    // Recentring shows in headPose at once, with no frame between. The whole position becomes
    // zero, height included; of the rotation, the 90 degree heading goes and the 10 degree pitch
    // stays.
    hs.RecenterPose();
    EXPECT_EQ(hs.recenterCount(), 1);
    Pose p = hs.headPose();
    EXPECT_NEAR(p.position.magnitude(), 0, 1e-5f);
    EXPECT_EQ(p.rotation, Quaternion::Euler(10, 0, 0)) << "only the heading is recentred";

    // Facing +x after the recentre, a step along +z is a step to the left.
    hs.SetHeadPose(Pose{{1, 1.6f, 3}, Quaternion::Euler(0, 90, 0)});
    Frames(1);
    p = hs.headPose();
    EXPECT_NEAR(p.position.x, -1, 1e-5f);
    EXPECT_NEAR(p.position.z, 0, 1e-5f);
    EXPECT_EQ(p.rotation, Quaternion::identity());
}

TEST_F(HeadsetTest, RefreshRatesLevelsAndVibrationAreRecorded) {
    hs.SimulateHeadset(true);
    EXPECT_EQ(hs.displayFrequenciesAvailable(), (std::vector<float>{60, 72, 90, 120}));
    EXPECT_EQ(hs.displayFrequency(), 72);
    hs.SetDisplayFrequency(90);
    hs.SetDisplayFrequency(75);
    EXPECT_EQ(hs.displayFrequency(), 90) << "a rate the headset lacks is refused";
    EXPECT_TRUE(log.Contains("Display frequency 75 Hz is not available"));
    // The refused 75 is listed too: this records what was asked for, not what was applied.
    EXPECT_EQ(hs.displayFrequencyRequests(), (std::vector<float>{90, 75}));

    hs.SetEyeTextureResolutionScale(1.2f);
    hs.SetCpuLevel(3);
    hs.SetGpuLevel(1);
    hs.SetChromaticAberrationCorrection(true);
    EXPECT_FLOAT_EQ(hs.eyeTextureResolutionScale(), 1.2f);
    EXPECT_EQ(hs.cpuLevel(), 3);
    EXPECT_EQ(hs.gpuLevel(), 1);
    EXPECT_TRUE(hs.chromaticAberrationCorrection());
    hs.SetPowerSaving(true);
    Frames(1);
    EXPECT_TRUE(hs.isPowerSaving());

    hs.SetControllerVibration(1, 0.5f, XRController::RTouch);
    EXPECT_FLOAT_EQ(hs.vibration(XRController::RTouch).amplitude, 0.5f);
    EXPECT_EQ(hs.vibration(XRController::LTouch).amplitude, 0);
    hs.SetControllerVibration(0, 0, XRController::Touch);
    EXPECT_EQ(hs.vibration(XRController::RTouch).amplitude, 0);
    for (int i = 0; i < 100; ++i) hs.SetControllerVibration(0.01f * float(i), 1, XRController::LTouch);
    EXPECT_EQ(hs.vibrationCallCount(), 102);
    auto recent = hs.RecentVibrations();
    ASSERT_EQ(recent.size(), size_t(Headset::kVibrationHistory));
    EXPECT_FLOAT_EQ(recent.back().frequency, 0.99f);
    // Older calls drop off the front. The loop ran i from 0 to 99 and the oldest one left is i =
    // 36, so the last 64 calls remain.
    EXPECT_FLOAT_EQ(recent.front().frequency, 0.01f * 36);
}

}  // namespace
