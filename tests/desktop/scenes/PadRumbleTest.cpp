// The flight scene flown with a pad that SDL sees as a real one (its virtual joystick): the
// player's gun and a hit on the ship reach the pad's motors with the strengths and lengths the
// ship's content gives them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "flight/Haptics.h"
#include "core/Config.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "flight/weapons/Weapon.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/input/InputState.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

struct MotorCall {
    Uint16 low, high;
    Uint32 at;
};
int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<std::vector<MotorCall>*>(userdata)->push_back({low, high, SDL_GetTicks()});
    return 0;
}

class PadRumbleTest : public test::StartupTest {
protected:
    ~PadRumbleTest() override {
        InputState::ReleaseAll();
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    }
    // Frames until the pad's motors are told something other than to stop, at most a second.
    const MotorCall* NextPulse() {
        for (int i = 0; i < 72; ++i) {
            const size_t seen = calls.size();
            Frames(1);
            for (size_t c = seen; c < calls.size(); ++c)
                if (calls[c].low || calls[c].high) return &calls[c];
        }
        return nullptr;
    }
    // The motor values a pulse should give: the frequency shares the amplitude between them.
    static Uint16 Motor(float v) { return Uint16(std::lround(v * 65535.0f)); }
    std::vector<MotorCall> calls;
    int index_ = -1;
};

TEST_F(PadRumbleTest, AShotAndAHitInDeepSpaceRumbleThePadsMotors) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "no display (run under xvfb-run)";
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::string why;
    ASSERT_TRUE(DesktopSystem::Open(world(), {320, 180, false, false}, why)) << why;
    Application::SetHeadless(false);
    Headset::Get().SimulateHeadset(false);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 12;
    desc.name = "Generic USB Joystick";  // the generic pad's bindings: fire on button 5
    desc.userdata = &calls;
    desc.Rumble = RecordRumble;
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index_, 0) << SDL_GetError();
    NextFrame();
    ASSERT_TRUE(LoadScene("Deep Space", 200));
    GameObject* ship = PlayerSingleton::player.get().get();
    ASSERT_NE(ship, nullptr);
    Frames(30);  // the weapon system has fitted the guns
    Weapon* gun = nullptr;
    for (Weapon* w : ship->GetComponentsInChildren<Weapon>())
        if (w->primary && !gun) gun = w;
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->hapticEffect, nullptr);
    calls.clear();

    InputState::SetKey(Config::JoystickButton(0, 5), true);
    const MotorCall* shot = NextPulse();
    InputState::SetKey(Config::JoystickButton(0, 5), false);
    ASSERT_NE(shot, nullptr) << "the gun's shot never reached the pad";
    const Haptics::HapticSample fire = gun->hapticEffect->Sample(0);
    EXPECT_NEAR(shot->low, Motor(fire.amplitude * (1 - fire.frequency)), 2);
    EXPECT_NEAR(shot->high, Motor(fire.amplitude * fire.frequency), 2);
    // The pulse ends: the motors are stopped about its length later, by the device's clock,
    // which the frame loop looks at once a frame: a slow frame (a loaded machine, a sanitizer
    // build) may hold the stop that long.
    const Uint32 shotAt = shot->at;
    Uint32 longestFrame = 0;
    for (int i = 0; i < 36; ++i) {
        const Uint32 before = SDL_GetTicks();
        Frames(1);
        longestFrame = std::max(longestFrame, SDL_GetTicks() - before);
    }
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().low, 0);
    EXPECT_EQ(calls.back().high, 0);
    EXPECT_LE(calls.back().at - shotAt, Uint32(gun->hapticEffect->time * 1000) + 200 + longestFrame);

    Health* health = ship->GetComponent<Health>();
    ASSERT_NE(health, nullptr);
    ASSERT_NE(health->hapticEffect, nullptr);
    health->OnDamage(int(health->damageForMajorHapticEffect) + 1, Team::Enemy, 0);
    const MotorCall* hit = NextPulse();
    ASSERT_NE(hit, nullptr) << "the hit never reached the pad";
    const Haptics::HapticSample jolt = health->hapticEffect->Sample(0);
    EXPECT_NEAR(hit->low, Motor(jolt.amplitude * (1 - jolt.frequency)), 2);
    EXPECT_NEAR(hit->high, Motor(jolt.amplitude * jolt.frequency), 2);
}

}  // namespace
