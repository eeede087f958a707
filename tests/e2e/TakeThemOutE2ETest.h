#pragma once
// The TakeThemOut walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "core/Config.h"
#include "core/GameEvents.h"
#include "flight/Enemy.h"
#include "flight/drives/Engine.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/TakeThemOut.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

class TakeThemOutE2ETest : public virtual test::CampaignWalkthrough {
protected:
    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlayTakeThemOut();

    // From the campaign list to the gate: the briefing heard out, out of the hangar and the warp.
    // The pilot then turns off the line to the gate (the ship arrives flying at it) toward where
    // the bombers come from, and stops.
    void ToTheGate(int seed) {
        plat::Random::InitState(uint64_t(seed));
        ASSERT_NO_FATAL_FAILURE(PickFromCampaignList(6, TakeThemOut::kTitle));
        WatchBriefing(m, 90, [this] {
            const MapPanel* panel = plat::GameObject::Find("Projector/Map") ? plat::GameObject::Find("Projector/Map")->GetComponent<MapPanel>() : nullptr;
            NoteShown(" " + (panel && panel->map ? panel->map->systemName : std::string("none")));
        });
        briefing = heard;
        heard.clear();
        ASSERT_NO_FATAL_FAILURE(LaunchAndWarp());
        ASSERT_TRUE(Arrive(m, 3));
        ASSERT_TRUE(pilot->FlyTo({1200, 0, 2200}, 100, 30));
        pilot->HoldSpeed(0, 4);
    }
    Objective* Obj(int key) const { return m->stages.at(3)->objectives.at(key).get(); }

    std::vector<std::string> briefing;
};
