// Campaign mission 9's escort as the window draws it: the freighter Wader Bird at the Vespera
// gate with the first wave's fighter on it, seen from the cockpit behind the fighter, checked by
// its pixels: the grey hull and its containers against the sky beyond the fighter.
#include <gtest/gtest.h>

#include <algorithm>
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

class EscortShotTest : public test::CockpitShotTest {};

TEST_F(EscortShotTest, TheFreighterUnderAttackShowsItsHullAndContainersBeyondTheFighter) {
    Missions::Init();
    Mission* m = nullptr;
    for (const auto& each : Missions::instance->missions)
        if (each->campaignNum == 9) m = each.get();
    ASSERT_NE(m, nullptr);
    Missions::instance->currentMission = m;
    m->ResetMission(false);
    m->stageID = 2;
    Missions::instance->NextStage();
    // Up to the first wave closing on the freighter, 15 s after it warped in, in long frames:
    // every frame is drawn.
    for (int i = 0; i < 20 * 60 && !(m->stageID == 3 && First(EnemyType::Light)); ++i) Frames(1, 0.05f);
    Seconds(14, 0.05f);
    Enemy* freighter = First(EnemyType::AlliedFreighter);
    Enemy* fighter = First(EnemyType::Light);
    ASSERT_NE(freighter, nullptr);
    ASSERT_NE(fighter, nullptr);

    // Behind the fighter on its run, looking past it at the freighter.
    const Vector3 f = freighter->transform()->position();
    const Vector3 at = fighter->transform()->position();
    const Vector3 from = at + (at - f).normalized() * 60 + Vector3{0, 12, 0};
    ASSERT_NE(Place(from, f), nullptr);
    Frames(12);
    Capture("escort-under-attack.png");

    const Color tint = RenderSettings::skybox()->GetColor("_Tint");
    const int sky = int((tint.r + tint.g + tint.b) * 255);
    Vector3 s;
    ASSERT_TRUE(Screen(freighter->transform()->position(), s));
    // The hull is looked for over the screen span of its middle 30 m: the fight decides how far
    // off the freighter is, and close up a fighter or a blast can cover a few pixels at its centre.
    Vector3 edge;
    const Vector3 side = freighter->transform()->position() + Camera::main()->transform()->right() * 15;
    const float r = Screen(side, edge) ? std::max(4.0f, Vector3{edge.x - s.x, edge.y - s.y, 0}.magnitude()) : 4.0f;
    EXPECT_GT(Count(s, r, [&](Rgb p) { return p.sum() > sky + 120; }), 30) << "the hull, within " << r << " px";
    int containers = 0;
    for (Enemy* e : freighter->gameObject()->GetComponentsInChildren<Enemy>())
        if (e->enemyType == EnemyType::Cargo && Screen(e->transform()->position(), s) &&
            Count(s, 2, [&](Rgb p) { return p.sum() > sky + 60; }) > 8)
            ++containers;
    EXPECT_GE(containers, 2) << "the containers on its flank";
}

}  // namespace
