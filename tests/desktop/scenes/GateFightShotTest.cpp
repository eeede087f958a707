// The frigate mission's and the bomber mission's scenes from the cockpit, checked by their
// pixels: the frigate's red hull ahead of the hyper arrival in Fringar, and bombers on their run
// at the Vespera gate with the gate's grey frame beyond them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/EnemySpawner.h"
#include "desktop/scenes/CockpitShotTest.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/TakeThemOut.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

using test::Rgb;

class GateFightShotTest : public test::CockpitShotTest {
protected:
    static void Put(GameObject* go, const Vector3& at) {
        go->transform()->set_position(at);
        if (auto* body = go->GetComponent<Rigidbody>()) body->set_position(at);
    }
};

// The enemy red of the hulls as the scenes light them (a dark brick red): red well over green
// and blue, brighter than the sky.
bool Red(Rgb p) { return p.r > 60 && p.r > p.g + 25 && p.r > p.b + 25; }

TEST_F(GateFightShotTest, TheFrigateStandsAheadOfTheHyperArrivalInFringar) {
    ASSERT_TRUE(LoadScene("Frigate", 200));
    Frames(60);
    Capture("frigate.png");
    GameObject* frigate = GameObject::Find("Frigate");
    ASSERT_NE(frigate, nullptr);
    Vector3 s;
    ASSERT_TRUE(Screen(frigate->transform()->position(), s));
    EXPECT_NEAR(s.x, kW / 2.0f, kW / 6.0f) << "ahead";
    // Inside its target brackets (drawn in the same red some way out from the hull).
    EXPECT_GT(Count(s, 6, Red), 25);
}

// Three bombers put on their run 70 to 120 ahead of a ship 700 out from the gate, crossing the view
// on their way in: each shows its red hull, and the gate's frame shows grey beyond them.
TEST_F(GateFightShotTest, BombersOnTheirRunShowAgainstTheVesperaGate) {
    ASSERT_TRUE(LoadScene("Hyper Gate", 200));
    Frames(30);
    EnemySpawner* spawner = GameObject::Find(TakeThemOut::kSpawner)->GetComponent<EnemySpawner>();
    HyperGateController* gate = FindObjectOfType<HyperGateController>();
    ASSERT_NE(gate, nullptr);
    std::vector<Enemy*> bombers;
    for (int i = 0; i < 3; ++i) bombers.push_back(TakeThemOut::SpawnBomber(*spawner, gate->gameObject(), 500));
    Frames(2);
    Transform* ship = PlayerSingleton::playerTransform.get().get();
    ASSERT_NE(ship, nullptr);
    Put(ship->gameObject(), gate->transform()->position() + Vector3{60, 20, 700});
    ship->set_rotation(Quaternion::LookRotation(gate->transform()->position() - ship->position(), Vector3::up()));
    Frames(2);
    const Vector3 eye = ship->position(), ahead = ship->forward(), right = ship->right(), up = ship->up();
    const Vector3 at[] = {eye + ahead * 70 + right * -18 + up * -5, eye + ahead * 95 + right * 15 + up * 3,
                          eye + ahead * 120 + right * -4 + up * 10};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(bombers[size_t(i)], nullptr);
        Put(bombers[size_t(i)]->gameObject(), at[i]);
        // Turned across the view, heading in toward the gate.
        bombers[size_t(i)]->transform()->set_rotation(Quaternion::LookRotation(ahead + right * 1.5f, up));
    }
    Frames(3);
    Capture("hyper-gate-bombers.png");
    // The hulls are thin and mostly in shadow from here: their red, near each one's middle (inside
    // its brackets), counted together.
    int red = 0;
    for (Enemy* b : bombers) {
        Vector3 s;
        ASSERT_TRUE(Screen(b->transform()->position(), s));
        const int here = Count(s, 6, Red);
        EXPECT_GT(here, 0);
        red += here;
    }
    EXPECT_GT(red, 25);
    Vector3 g;
    ASSERT_TRUE(Screen(gate->transform()->position(), g));
    const int sky = Sky();
    EXPECT_GT(Count(g, 60, [&](Rgb p) { return p.sum() > sky + 60 && std::abs(p.r - p.b) < 40; }), 100) << "the frame";
}

}  // namespace
