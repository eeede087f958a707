#pragma once
// The LostPatrol walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/drives/HyperGateController.h"
#include "missions/campaign/LostPatrol.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/render/LineRenderer.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

class LostPatrolE2ETest : public virtual test::CampaignWalkthrough {
protected:
    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlayLostPatrol();

    // From the campaign list through the Juniper gate to the frigate.
    void ToTheFrigate(int seed) {
        plat::Random::InitState(uint64_t(seed));
        ASSERT_NO_FATAL_FAILURE(PickFromCampaignList(7, LostPatrol::kTitle));
        MapPanel* panel = plat::GameObject::Find("Projector/Map")->GetComponent<MapPanel>();
        WatchBriefing(m, 90, [&] {
            if (panel->map) systems.insert(panel->map->systemName);
            routePoints = std::max(routePoints, panel->routeRenderer->positionCount());
        });
        briefing = heard;
        heard.clear();
        ASSERT_NO_FATAL_FAILURE(LaunchAndWarp());
        ASSERT_TRUE(Arrive(m, 3));
        ASSERT_TRUE(pilot->FlyThroughGate(plat::GameObject::Find("Hyper Gate")->transform(), {0, 0, 1}, 60));
        ASSERT_TRUE(Arrive(m, 5));
        pilot = std::make_unique<test::Pilot>(world());
    }
    // Through the reopened gate from the Fringar side, out of hyper at Juniper's. From wherever
    // the fight ended the pilot first makes for a point well out in front of the mouth, so it
    // comes to the line-up already heading in instead of drifting off the line in a wide turn.
    bool BackThroughTheGate() {
        HyperGateController* gate = plat::FindObjectOfType<HyperGateController>();
        if (!gate || !gate->isOpen) return false;
        const plat::Vector3 mouth = gate->transform()->position();
        if (m->stageID == 5 && !pilot->FlyTo(mouth + plat::Vector3{0, 0, -1200}, 100, 60)) return false;
        if (m->stageID == 5 && !pilot->FlyThroughGate(gate->transform(), {0, 0, -1}, 60)) return false;
        return Arrive(m, 7);
    }
    Objective* Obj(int key) const { return m->stages.at(5)->objectives.at(key).get(); }

    std::vector<std::string> briefing;
    std::set<std::string> systems;
    int routePoints = 0;
};
