/*
 * Holds the state of one flown mission and the queries its tests make of it. Objectives are read
 * through the mission pointer, while ship counts and the failure reason come from program-wide
 * lists, so those two work without a mission set.
 */
#pragma once
// The SupplyLines walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionWin.h"
#include "missions/campaign/SupplyLines.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Text.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

// The base is virtual so that a fixture deriving from several walkthroughs holds just one
// CampaignWalkthrough.
class SupplyLinesE2ETest : public virtual test::CampaignWalkthrough {
protected:
    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlaySupplyLines();

    // Looks only in stage 3, and needs m set first; at() throws on a missing stage or key.
    Objective* Obj(int key) const { return m->stages.at(3)->objectives.at(key).get(); }
    static int Live(EnemyType t) {
        int n = 0;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->team != Team::Player && e->gameObject()->activeInHierarchy()) ++n;
        return n;
    }
    // Gives the first level_fail still recorded, so an earlier failure not cleared from the sink
    // would be returned; empty means none.
    static std::string Failed() {
        for (const auto& e : plat::AnalyticsSink::Recorded())
            if (e.name == "level_fail") return std::get<std::string>(e.fields.at("reason"));
        return std::string();
    }
    void ExpectNoErrors() {
        for (const auto& line : log.lines())
            EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
    }

    Mission* m = nullptr;
    std::unique_ptr<test::Pilot> pilot;
    double arrived = 0;
};
