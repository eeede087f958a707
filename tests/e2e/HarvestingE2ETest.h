#pragma once
// The Harvesting walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "missions/campaign/Harvesting.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

class HarvestingE2ETest : public virtual test::CampaignWalkthrough {
protected:
    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlayHarvesting();

    // Mission 5 from the list, through the briefing, out of the hangar and on to the ice field.
    void StartAndFlyToTheField() {
        ASSERT_NO_FATAL_FAILURE(PickFromCampaignList(5, Harvesting::kTitle));
        WatchBriefing(m);
        EXPECT_EQ(heard, (std::vector<std::string>{"briefing1", "briefing2", "briefing3", "briefing4"}));
        ASSERT_TRUE(Arrive(m, 1));
        EXPECT_NE(Harvester(), nullptr) << "leaving with the player";
        pilot = std::make_unique<test::Pilot>(world());
        ASSERT_NO_FATAL_FAILURE(Launch(*pilot));
        ASSERT_TRUE(pilot->AlignAndWarp(90));
        ASSERT_TRUE(Arrive(m, 3));
    }
    // The field's harvester, as the pilot sees it.
    static Enemy* Harvester() {
        for (const auto& e : Enemy::AllEnemies())
            if (e && e->enemyType == EnemyType::Harvester && e->gameObject()->activeInHierarchy()) return e.get();
        return nullptr;
    }
    Objective* Obj(int key) const { return m->stages.at(3)->objectives.at(key).get(); }

};
