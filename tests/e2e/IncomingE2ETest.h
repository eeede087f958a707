#pragma once
// The Incoming walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <cstdio>
#include <string>
#include <vector>
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/PlayerMovement.h"
#include "flight/station/HangerDoors.h"
#include "missions/MissionWin.h"
#include "missions/campaign/Incoming.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/ui/Text.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

class IncomingE2ETest : public virtual test::CampaignWalkthrough {
protected:
    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlayIncoming();

    // From the campaign list into the hangar, the doors opening.
    void Start(int difficulty) {
        m = StartFromCampaignList(13, difficulty);  // mission 12 won
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->title, Incoming::kTitle);
        ASSERT_TRUE(Arrive(m, 0));
        started = plat::Time::time;
        doors = plat::GameObject::Find("Station/Hangar 1/Doors")->GetComponent<HangerDoors>();
        pilot = std::make_unique<test::Pilot>(world());
    }
    Objective* Obj(int key) const { return m->stages.at(0)->objectives.at(key).get(); }
    void ExpectNoErrors() {
        for (const auto& line : log.lines())
            EXPECT_LT(int(line.level), int(plat::LogLevel::Error)) << line.message;
    }

    Mission* m = nullptr;
    HangerDoors* doors = nullptr;
    std::unique_ptr<test::Pilot> pilot;
    double started = 0;
};
