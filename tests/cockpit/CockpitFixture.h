#pragma once
// A player ship's cockpit at the origin looking along +z, on a flat screen with the generic pad: weapon
// system wanting guidance, own health, a radar with default dimensions and the gaze target selector with its
// sound source. Items are placed by angle off the gaze (in the horizontal plane) and distance.
#include <cmath>
#include <memory>

#include "cockpit/radar/TargetByGazing.h"
#include "cockpit/radar/radar.h"
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/weapons/WeaponSystem.h"
#include "flight/radarTracked.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

namespace test {

class CockpitTest : public StartupTest {
protected:
    CockpitTest() {
        // Flat screen, flown with the generic pad (Select Target on button 1).
        plat::Headset::Get().SimulateHeadset(false);
        plat::InputSystem::Current().SetJoystickNames({"Generic USB Joystick"});
        NextFrame();
        Config::Init();
        ship = plat::GameObject::Create("PlayerShip");
        ship->AddComponent<Health>();
        ws = ship->AddComponent<WeaponSystem>();
        ws->wantGuidance = true;
        auto* radarObj = plat::GameObject::Create("Radar");
        radarObj->transform()->SetParent(ship->transform(), false);
        rad = radarObj->AddComponent<radar>();
        auto* head = plat::GameObject::Create("Head");
        head->transform()->SetParent(ship->transform(), false);
        sound = head->AddComponent<plat::AudioSource>();
        gazer = head->AddComponent<TargetByGazing>();
        gazer->audioPlayer = sound;
        gazer->Radar = rad;
        gazer->lockAchieved = plat::AudioClip::Create("lockAchieved", 100);
        gazer->lockLost = plat::AudioClip::Create("lockLost", 100);
        gazer->lockLevelChanged = plat::AudioClip::Create("lockLevel", 100);
        ws->targetGazer = gazer;
    }
    ~CockpitTest() override { plat::InputState::ReleaseAll(); }

    static plat::Vector3 At(float degrees, float distance) {
        const float r = degrees * 3.14159265f / 180;
        return plat::Vector3{std::sin(r), 0, std::cos(r)} * distance;
    }
    radarTracked* Item(const char* name, Team team, plat::Vector3 where) {
        auto* go = plat::GameObject::Create(name);
        go->transform()->set_position(where);
        go->AddComponent<Enemy>()->team = team;
        go->AddComponent<Health>();
        return go->AddComponent<radarTracked>();
    }
    int Played(const std::shared_ptr<plat::AudioClip>& clip) const {
        int n = 0;
        for (auto& v : sound->oneShots()) n += v.clip == clip ? 1 : 0;
        return n;
    }
    // 1/16 s frames: dead ahead the lock grows by exactly 1/8 a frame.
    void Step(int n = 1) { Frames(n, 1.0f / 16); }

    plat::GameObject* ship;
    WeaponSystem* ws;
    radar* rad;
    plat::AudioSource* sound;
    TargetByGazing* gazer;
};

}  // namespace test
