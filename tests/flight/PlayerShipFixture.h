#pragma once
// A player ship with the shared ship parts and a camera fader under it, flown through the
// generic gamepad's default bindings (yaw axis 1, pitch axis 2 inverted, roll axis 3, speed
// axis 4 inverted, fire buttons 5 and 4, cruise button 8) on a started game without a headset.
#include <string>
#include <vector>

#include "cockpit/camera/ScreenFader.h"
#include "core/Config.h"
#include "flight/drives/Engine.h"
#include "flight/damage/Health.h"
#include "flight/drives/HyperDrive.h"
#include "flight/PlayerEnvironment.h"
#include "flight/weapons/PlayerGunControl.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

namespace test {

class PlayerShipTest : public StartupTest {
protected:
    PlayerShipTest() {
        plat::Headset::Get().SimulateHeadset(false);
        plat::InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        NextFrame();
        Config::Init();
        Config::invSensitivity = 1;
        Config::deadZone = 0;
        Config::timeAccel = 0;
        Config::accelerationIndex = 0;
        ship = plat::GameObject::Create("PlayerShip");
        auto* body = ship->AddComponent<plat::Rigidbody>();
        body->set_useGravity(false);
        health = ship->AddComponent<Health>();
        warp = ship->AddComponent<WarpDrive>();
        hyper = ship->AddComponent<HyperDrive>();
        weapons = ship->AddComponent<WeaponSystem>();
        ship->AddComponent<plat::AudioSource>()->playOnAwake = false;
        env = ship->AddComponent<PlayerEnvironment>();
        pm = ship->AddComponent<PlayerMovement>();
        pm->axisRamps = {plat::AnimationCurve::Linear(0, 0, 1, 1),
                         plat::AnimationCurve::Linear(0, 0, 1, 0.5f)};
        engine = ship->AddComponent<Engine>();
        guns = ship->AddComponent<PlayerGunControl>();
        ship->AddComponent<PlayerSingleton>();
        auto* cam = plat::GameObject::Create("Camera");
        cam->transform()->SetParent(ship->transform(), false);
        fader = cam->AddComponent<ScreenFader>();
        // The ship outlives the menu load that leaving a mission starts.
        plat::DontDestroyOnLoad(ship);
        NextFrame();  // the ship starts
    }
    ~PlayerShipTest() override { plat::InputState::ReleaseAll(); }

    // Stick and throttle as the player holds them from the next frame on.
    static void Stick(float yaw, float pitch, float roll, float throttle) {
        plat::InputState::SetAxis("Axis 1", yaw);
        plat::InputState::SetAxis("Axis 2", -pitch);
        plat::InputState::SetAxis("Axis 3", roll);
        plat::InputState::SetAxis("Axis 4", -throttle);
    }
    static void Button(int n, bool held) { plat::InputState::SetKey(Config::JoystickButton(0, n), held); }
    static constexpr int kPrimary = 5, kSecondary = 4, kCruise = 8;

    plat::GameObject* ship;
    Health* health;
    WarpDrive* warp;
    HyperDrive* hyper;
    WeaponSystem* weapons;
    PlayerEnvironment* env;
    PlayerMovement* pm;
    Engine* engine;
    PlayerGunControl* guns;
    ScreenFader* fader;
};

}  // namespace test
