#pragma once
// The MiningOperations walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <cstdio>
#include <string>
#include <vector>
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerSingleton.h"
#include "missions/campaign/MiningOperations.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

class MiningOperationsE2ETest : public virtual test::CampaignWalkthrough {
protected:
    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlayMiningOperations();

    // From the campaign list through the briefing and the launch to the ice field.
    void StartAndWarpToTheField() {
        ASSERT_NO_FATAL_FAILURE(PickFromCampaignList(8, MiningOperations::kTitle));  // mission 7 won
        WatchBriefing(m);
        EXPECT_EQ(heard, (std::vector<std::string>{"briefing1", "briefing2", "briefing3"}));
        heard.clear();

        ASSERT_NO_FATAL_FAILURE(LaunchAndWarp());
        EXPECT_TRUE(Heard("LeaveStation"));

        ASSERT_TRUE(Arrive(m, 3));
        arrived = plat::Time::time;
        EXPECT_EQ(Obj(0)->State(), Objective::OState::InProgress);
    }
    // The three drones shot down, whatever else is about; how long that took from the arrival.
    double DownTheDrones() {
        pilot->only = [](const Enemy& e) { return e.enemyType == EnemyType::MiningDrone; };
        EXPECT_TRUE(pilot->FightAll(120));
        pilot->only = {};
        EXPECT_EQ(pilot->kills, 3);
        EXPECT_EQ(Obj(0)->State(), Objective::OState::Complete);
        EXPECT_EQ(Obj(1)->State(), Objective::OState::InProgress);
        return plat::Time::time - arrived;
    }
    // The warp home and the docking sequence in hangar 1, to the win dialog's total.
    std::string WarpHomeAndDock() {
        if (!pilot->AlignAndWarp(90) || !Arrive(m, 5)) return "no dock";
        if (!FlyIntoHangar1(*pilot)) return "not in the hangar";
        for (int i = 0; i < 72 * 12 && !m->isComplete; ++i) NextFrame();
        const std::string total = WinTotal();
        return total.empty() ? "no win dialog" : total;
    }
    Objective* Obj(int key) const { return m->stages.at(3)->objectives.at(key).get(); }

    double arrived = 0;
};
