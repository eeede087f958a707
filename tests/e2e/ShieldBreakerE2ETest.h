#pragma once
// The ShieldBreaker walkthrough's fixture; its winning flight is a step of the campaign run too.
#include <cstdio>
#include <string>
#include <vector>
#include "ai/EnemyBase.h"
#include "core/Config.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/IonShield.h"
#include "missions/campaign/ShieldBreaker.h"
#include "missions/navcomp/MapPanel.h"
#include "missions/navcomp/SolarSystemMap.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/engine/World.h"
#include "platform/engine/Random.h"
#include "platform/ui/RawImage.h"
#include "support/CampaignWalkthrough.h"
#include "support/Pilot.h"

class ShieldBreakerE2ETest : public virtual test::CampaignWalkthrough {
protected:
    // The walkthrough's winning flight, from the campaign list to the win dialog's total.
    void PlayShieldBreaker();

    // From the campaign list through the briefing, out of the hangar and the warp to the field.
    void ToTheField() {
        ASSERT_NO_FATAL_FAILURE(PickFromCampaignList(10, ShieldBreaker::kTitle));  // mission 9 won
        // The picture's frame and ring start hidden, so they are found under their parent.
        const plat::Transform* frame = plat::GameObject::Find("Projector/Picture")->transform();
        const plat::RawImage* picture = frame->Find("Frame")->GetComponent<plat::RawImage>();
        const plat::GameObject* ring = frame->Find("Ring")->gameObject();
        const MapPanel* panel = plat::GameObject::Find("Projector/Map")->GetComponent<MapPanel>();
        WatchBriefing(m, 120, [&] {
            std::string now;
            if (picture->gameObject()->activeInHierarchy()) now += " " + picture->texture;
            if (ring->activeInHierarchy()) now += " ringed";
            if (panel->gameObject()->activeInHierarchy() && panel->map) now += " map " + panel->map->systemName;
            NoteShown(now);
        });
        // The Korvane at the second line, the base with its generator ringed at the third, the
        // field on the Juniper map at the fifth.
        EXPECT_EQ(shown, (std::vector<std::string>{"-:", "briefing1:", "briefing2: Briefing/Images/Korvane for shield breaker",
                                                   "briefing3: Briefing/Images/Enemy base with shield ringed",
                                                   "briefing4: Briefing/Images/Enemy base with shield ringed",
                                                   "briefing5: map Juniper"}));
        EXPECT_EQ(heard, (std::vector<std::string>{"briefing1", "briefing2", "briefing3", "briefing4", "briefing5"}));
        heard.clear();

        ASSERT_NO_FATAL_FAILURE(LaunchAndWarp());
        ASSERT_TRUE(Arrive(m, 3));
        arrived = plat::Time::time;
        // Armed as the mission forces: the torpedoes on the HUD's secondary line, two and the
        // easy row's one more.
        EXPECT_EQ(test::Pilot::HudLine("Sec Ammo: "), "3");
    }
    Objective* Obj(int key) const { return m->stages.at(3)->objectives.at(key).get(); }
    static plat::GameObject* Generator() { return plat::GameObject::Find("Enemy Base/Shield Generator"); }

    double arrived = 0;
};
