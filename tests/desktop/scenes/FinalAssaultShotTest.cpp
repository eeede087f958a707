// Campaign mission 14's climax as the window draws it: the Valiant stopped facing the enemy base,
// its fusion beam charging, seen from the cockpit off its bow; checked by its pixels: the charge's
// blue-white glow at the bow, grown well past the hull's width, against the dark field.
#include <gtest/gtest.h>

#include "ai/AiStageReports.h"
#include "ai/EnemyBase.h"
#include "ai/manoeuvres/AI_FollowPath.h"
#include "ai/manoeuvres/AI_TurnTo.h"
#include "desktop/scenes/CockpitShotTest.h"
#include "flight/Enemy.h"
#include "flight/weapons/ChargingEffect.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

using namespace plat;

namespace {

using test::Rgb;

class FinalAssaultShotTest : public test::CockpitShotTest {
protected:
    static Enemy* Valiant() {
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == EnemyType::Valiant && e->gameObject()->activeInHierarchy()) return e.get();
        return nullptr;
    }
};

// The glow's colour (0.5, 0.7, 1) as drawn over the dark: blue leading, bright.
bool Glow(Rgb p) { return p.b > 150 && p.b >= p.r && p.g > 90; }

TEST_F(FinalAssaultShotTest, TheValiantChargingItsBeamShowsTheGlowAtItsBow) {
    Missions::Init();
    Mission* m = nullptr;
    for (const auto& each : Missions::instance->missions)
        if (each->campaignNum == 14) m = each.get();
    ASSERT_NE(m, nullptr);
    Missions::instance->currentMission = m;
    m->ResetMission(false);
    m->stageID = 2;
    Missions::instance->NextStage();
    for (int i = 0; i < 20 * 60 && !(m->stageID == 3 && Valiant()); ++i) Frames(1, 0.05f);
    Enemy* valiant = Valiant();
    ASSERT_NE(valiant, nullptr);
    ASSERT_NE(EnemyBase::instance.get(), nullptr);

    // At the end of its path and turned to the base, as the script leaves it; the charge begun,
    // 12 s of its 20 in.
    AiStageReports::PathComplete(valiant->GetComponent<AI_FollowPath>());
    AiStageReports::TurnComplete(valiant->GetComponent<AI_TurnTo>());
    ChargingEffect* charge = valiant->GetComponentInChildren<ChargingEffect>(true);
    ASSERT_NE(charge, nullptr);
    charge->Begin();
    Seconds(12, 0.1f);
    ASSERT_TRUE(charge->visual && charge->visual->isPlaying());

    // Off the Valiant's bow, to its side and above, looking back at the glow with the base beyond.
    const Transform* v = valiant->transform();
    const Vector3 bow = charge->transform()->position();
    const Vector3 from = bow - v->forward() * 60 + v->right() * 260 + v->up() * 70;
    GameObject* ship = Place(from, bow);
    ASSERT_NE(ship, nullptr);
    if (auto* body = ship->GetComponent<Rigidbody>()) body->set_isKinematic(true);
    Frames(12);
    Capture("finalassault-valiant-charging.png");

    Vector3 s;
    ASSERT_TRUE(Screen(bow, s));
    EXPECT_GT(Count(s, 12, Glow), 150) << "the glow at the bow";
}

}  // namespace
