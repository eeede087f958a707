// The talking lamp above the cockpit's gauges as the window draws it: hidden while the pilot is
// silent, orange while talking to everyone.
#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/controls/ShipControl.h"
#include "core/controls/ShipControlData.h"
#include "desktop/scenes/CockpitShotTest.h"
#include "multiplayer/VoiceControl.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/services/PlatformServices.h"

using namespace plat;

namespace {

using test::Rgb;

class VoiceIndicatorShotTest : public test::CockpitShotTest {};

TEST_F(VoiceIndicatorShotTest, TheLampShowsOrangeWhileThePilotTalksToEveryone) {
    ASSERT_TRUE(LoadScene("Ice Field", 200));
    // The synthetic microphone: the display under test has no capture device.
    PlatformServices::Get().SetMicrophoneDevice(nullptr);
    ASSERT_TRUE(VoiceControl::Create());
    Frames(20);
    GameObject* holder = GameObject::Find("Talk Lamp");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->transform()->children().size(), 1u);
    GameObject* lamp = holder->transform()->children()[0]->gameObject();
    EXPECT_FALSE(lamp->activeSelf());
    Vector3 s;
    ASSERT_TRUE(Screen(holder->transform()->position(), s));
    auto orange = [](Rgb p) { return p.r > 200 && p.g > 110 && p.g < 190 && p.b < 80; };
    Capture("voice-silent.png");
    EXPECT_LT(Count(s, 6, orange), 5);

    ShipControlData* ptt = Config::controlDataByEnum()[size_t(ShipControl::PushToTalkAll)];
    ASSERT_TRUE(ptt && ptt->keyCode != KeyCode::None);
    InputState::SetKey(ptt->keyCode, true);
    Frames(5);
    EXPECT_TRUE(lamp->activeSelf());
    Capture("voice-talking.png");
    EXPECT_GT(Count(s, 6, orange), 60);
    InputState::SetKey(ptt->keyCode, false);
}

}  // namespace
