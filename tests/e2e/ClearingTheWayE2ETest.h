#pragma once
// The ClearingTheWay walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <cstdio>
#include <string>
#include <vector>
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/EngineState.h"
#include "flight/drives/HyperDrive.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/ClearingTheWay.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/RawImage.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

class ClearingTheWayE2ETest : public virtual test::CampaignWalkthrough {
protected:
    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlayClearingTheWay();

    Objective* Obj(int key) const { return m->stages.at(7)->objectives.at(key).get(); }
    static int Live(EnemyType t) {
        int n = 0;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->team != Team::Player && e->gameObject()->activeInHierarchy()) ++n;
        return n;
    }
    static HyperGateController* Gate() { return plat::FindObjectOfType<HyperGateController>(); }
    // A mine as the briefing says to take one: closed on to well outside the 500 at which it locks
    // on, slowing over the last stretch, and shot from there with the nose held on it.
    void ClearMine(Enemy* mine) {
        const plat::Transform* t = mine->transform();
        const plat::Vector3 p = test::Pilot::Ship()->transform()->position();
        const plat::Vector3 to = t->position() - p;
        if (to.magnitude() > kShootFrom + 100)
            pilot->FlyTo(t->position() - to.normalized() * kShootFrom, 60, 40, 400);
        pilot->ShootAt(t, 3, 20, kShootFrom);
    }
    static constexpr float kShootFrom = 750;
};
