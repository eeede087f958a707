// Campaign mission 11's enemy freighter as the window draws it: just through the Fringar gate,
// seen from the cockpit off its flank, checked by its pixels: the grey hull, the containers on
// its flank and the turrets on its spine against the sky.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/scenes/CockpitShotTest.h"
#include "flight/Enemy.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/desktop/DesktopSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;

namespace {

using test::Rgb;

class SupplyShotTest : public test::CockpitShotTest {};

TEST_F(SupplyShotTest, TheEnemyFreighterShowsItsHullContainersAndTurrets) {
    Missions::Init();
    Mission* m = nullptr;
    for (const auto& each : Missions::instance->missions)
        if (each->campaignNum == 11) m = each.get();
    ASSERT_NE(m, nullptr);
    Missions::instance->currentMission = m;
    m->ResetMission(false);
    m->stageID = 2;
    Missions::instance->NextStage();
    // Up to the freighter's arrival, 9.3 s into the stage, in long frames: every frame is drawn.
    for (int i = 0; i < 20 * 60 && !(m->stageID == 3 && First(EnemyType::Freighter)); ++i) Frames(1, 0.05f);
    Seconds(1, 0.05f);  // the flash faded
    Enemy* freighter = First(EnemyType::Freighter);
    ASSERT_NE(freighter, nullptr);

    // Off its left flank and a little above, 200 out, looking at its middle.
    const Transform* t = freighter->transform();
    const Vector3 f = t->position();
    const Vector3 from = f - t->right() * 200 + t->up() * 50;
    ASSERT_NE(Place(from, f), nullptr);
    Frames(12);
    Capture("supply-freighter.png");

    const Color tint = RenderSettings::skybox()->GetColor("_Tint");
    const int sky = int((tint.r + tint.g + tint.b) * 255);
    Vector3 s;
    ASSERT_TRUE(Screen(f, s));
    EXPECT_GT(Count(s, 12, [&](Rgb p) { return p.sum() > sky + 120; }), 60) << "the hull";
    int containers = 0, turrets = 0;
    for (Enemy* e : freighter->gameObject()->GetComponentsInChildren<Enemy>()) {
        if (!Screen(e->transform()->position(), s)) continue;
        const int lit = Count(s, 2, [&](Rgb p) { return p.sum() > sky + 60; });
        if (e->enemyType == EnemyType::Cargo && lit > 8) ++containers;
        if (e->enemyType == EnemyType::Turret && lit > 4) ++turrets;
    }
    EXPECT_GE(containers, 2) << "the containers on its near flank";
    EXPECT_GE(turrets, 1) << "a turret's mount on its spine";
}

}  // namespace
