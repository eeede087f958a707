#pragma once
// The FinalAssault walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <cstdio>
#include <string>
#include <vector>
#include "ai/EnemyBase.h"
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "missions/campaign/FinalAssault.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

class FinalAssaultE2ETest : public virtual test::CampaignWalkthrough {
protected:
    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlayFinalAssault();

    Objective* Obj(int key) const { return m->stages.at(3)->objectives.at(key).get(); }
};
