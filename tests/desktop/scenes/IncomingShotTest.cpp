// Campaign mission 13's start as the window draws it: the destroyer Valiant parked off
// Brinthorn's hangar, seen from just outside it, checked by its pixels: the grey hull against
// the sky.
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

class IncomingShotTest : public test::CockpitShotTest {};

TEST_F(IncomingShotTest, TheValiantParkedOffTheStationShowsItsGreyHullAgainstTheSky) {
    Missions::Init();
    Mission* m = nullptr;
    for (const auto& each : Missions::instance->missions)
        if (each->campaignNum == 13) m = each.get();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(Missions::instance->StartMission(m), nullptr);
    for (int i = 0; i < 20 * 60 && !(m->stageID == 0 && First(EnemyType::Valiant)); ++i) Frames(1, 0.05f);
    Seconds(2, 0.05f);
    Enemy* valiant = First(EnemyType::Valiant);
    ASSERT_NE(valiant, nullptr);

    // Out past the hangar's mouth, above and to the side, looking down at the Valiant with the
    // station beyond: as a pilot just launched sees it.
    const Vector3 v = valiant->transform()->position();
    const Vector3 from = v + Vector3{160, 60, -220};
    ASSERT_NE(Place(from, v), nullptr);
    Frames(12);
    Capture("incoming-valiant-parked.png");

    const Color tint = RenderSettings::skybox()->GetColor("_Tint");
    const int sky = int((tint.r + tint.g + tint.b) * 255);
    Vector3 s;
    ASSERT_TRUE(Screen(v, s));
    EXPECT_GT(Count(s, 6, [&](Rgb p) { return p.sum() > sky + 120; }), 60) << "the hull";
}

}  // namespace
