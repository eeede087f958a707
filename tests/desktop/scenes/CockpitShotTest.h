#pragma once
// A scene drawn from the cockpit in a 640 x 360 window and checked by its pixels, as the player
// would see it.
#include "desktop/scenes/WindowShot.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/engine/scene/SceneManager.h"
#include "support/StartupFixture.h"

namespace test {

class CockpitShotTest : public StartupTest {
protected:
    static constexpr int kW = 640, kH = 360;
    // Scenes build in the frame they load: a build sliced by the wall clock takes more frames on
    // a busy machine, and the ships of a fight would be elsewhere when the picture is taken.
    void SetUp() override {
        WindowShot::Open(world(), kW, kH);
        plat::SceneManager::SetBuildTimeSlice(1e6);
    }
    // `keep` names a copy left in $KORVANE_SHOT_DIR when that is set, to look at.
    void Capture(const char* keep) { shot_.Read(world(), keep, kW, kH); }
    // Pixels within r of a screen point (y from the bottom) that pass `test`.
    template <class F>
    int Count(plat::Vector3 at, float r, F test) const {
        return shot_.Count(at, r, test);
    }
    // The sky's brightness: its tint's channels summed, 0 to 765.
    static int Sky() {
        const plat::Color tint = plat::RenderSettings::skybox()->GetColor("_Tint");
        return int((tint.r + tint.g + tint.b) * 255);
    }
    // The first active ship of a type not on the player's side; null when there is none.
    static Enemy* First(EnemyType t) {
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->team != Team::Player && e->gameObject()->activeInHierarchy())
                return e.get();
        return nullptr;
    }
    // Puts the player's ship, its body too, at `from` with its nose toward the point `look`
    // (world up). The ship, or null (a failure) when the scene has none.
    static plat::GameObject* Place(const plat::Vector3& from, const plat::Vector3& look) {
        plat::GameObject* ship = PlayerSingleton::player.get().get();
        if (!ship) {
            ADD_FAILURE() << "the scene has no player ship";
            return nullptr;
        }
        const plat::Quaternion turn = plat::Quaternion::LookRotation(look - from, plat::Vector3::up());
        ship->transform()->SetPositionAndRotation(from, turn);
        if (auto* body = ship->GetComponent<plat::Rigidbody>()) {
            body->set_position(from);
            body->set_rotation(turn);
        }
        return ship;
    }
    // Where a point falls on the screen; false off it.
    static bool Screen(const plat::Vector3& at, plat::Vector3& s) {
        plat::Camera* cam = plat::Camera::main();
        if (!cam) return false;
        s = cam->WorldToScreenPoint(at);
        return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < kW && s.y < kH;
    }

    WindowShot shot_;
};

}  // namespace test
