#pragma once
// The EscortDuty walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "missions/campaign/EscortDuty.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/render/LineRenderer.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

class EscortDutyE2ETest : public virtual test::CampaignWalkthrough {
protected:
    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlayEscortDuty();

    // From the campaign list through the briefing and the launch to the gate.
    void StartAndWarpToTheGate() {
        ASSERT_NO_FATAL_FAILURE(PickFromCampaignList(9, EscortDuty::kTitle));  // mission 8 won
        // The freighter's picture, the route from the gate home, then the gate alone.
        MapPanel* panel = plat::GameObject::Find("Projector/Map")->GetComponent<MapPanel>();
        // "<line heard last>: <map shown> <route drawn>", as it changes
        WatchBriefing(m, 90, [&] {
            NoteShown(" " + (panel->map ? panel->map->systemName : std::string("none")) +
                      (panel->routeRenderer->enabled() ? " route" : ""));
        });
        EXPECT_EQ(heard, (std::vector<std::string>{"briefing1", "briefing2", "briefing3"}));
        EXPECT_NE(std::find(shown.begin(), shown.end(), "briefing1: none"), shown.end());
        EXPECT_NE(std::find(shown.begin(), shown.end(), "briefing2: Juniper route"), shown.end());
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "briefing3: Juniper");
        heard.clear();

        ASSERT_NO_FATAL_FAILURE(LaunchAndWarp());

        ASSERT_TRUE(Arrive(m, 3));
        arrived = plat::Time::time;
    }
    Objective* Obj(int key) const { return m->stages.at(3)->objectives.at(key).get(); }
    static int Live(EnemyType t) {
        int n = 0;
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == t && e->gameObject()->activeInHierarchy()) ++n;
        return n;
    }

    double arrived = 0;
};
