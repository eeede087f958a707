#include <gtest/gtest.h>

#include "cockpit/radar/TargetByGazing.h"
#include "cockpit/radar/radar.h"
#include "flight/Enemy.h"
#include "flight/radarTracked.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class RadarTrackedTest : public test::WorldTest {
protected:
    int Slots(const radarTracked* t) {
        int n = 0;
        if (radar::instance)
            for (auto& b : radar::instance->Blips()) n += b.tracked.get() == t ? 1 : 0;
        return n;
    }
};

TEST_F(RadarTrackedTest, RegistrationReachesTheRadarOnceWhileEnabled) {
    radarTracked* early = GameObject::Create("early")->AddComponent<radarTracked>();
    radarTracked* off = GameObject::Create("off")->AddComponent<radarTracked>();
    off->set_enabled(false);
    radar* r = GameObject::Create("radar")->AddComponent<radar>();
    EXPECT_EQ(Slots(early), 1);  // there before the radar: registered as it starts
    EXPECT_EQ(Slots(off), 0);

    radarTracked* late = GameObject::Create("late")->AddComponent<radarTracked>();
    EXPECT_EQ(Slots(late), 1);
    early->OnRadarCreated();  // already added: no second slot
    EXPECT_EQ(Slots(early), 1);

    early->set_enabled(false);
    EXPECT_EQ(Slots(early), 0);
    EXPECT_EQ(r->Blips().size(), 2u);  // emptied, not removed
    off->set_enabled(true);            // takes the empty slot
    EXPECT_EQ(r->Blips()[0].tracked.get(), off);
    early->set_enabled(true);
    EXPECT_EQ(Slots(early), 1);
    EXPECT_EQ(r->Blips().size(), 3u);

    Destroy(r->gameObject());
    Frames(1);
    EXPECT_EQ(radar::instance, nullptr);
    // Unregistered by the radar's departure, so a new radar takes them again.
    GameObject::Create("radar2")->AddComponent<radar>();
    EXPECT_EQ(Slots(early), 1);
    EXPECT_EQ(Slots(late), 1);
}

TEST_F(RadarTrackedTest, HidingTheTargetFromTheRadarDropsItOnlyOnTheChangeToHidden) {
    GameObject* ship = GameObject::Create("ship");
    Enemy* e = ship->AddComponent<Enemy>();
    radarTracked* item = ship->AddComponent<radarTracked>();
    EXPECT_EQ(item->enemy.get(), e);
    TargetByGazing* gazer = GameObject::Create("gaze")->AddComponent<TargetByGazing>();
    int changes = 0;
    auto listening = gazer->OnTargetChanged.Add([&](radarTracked*) { ++changes; });

    gazer->set_Target(item);
    gazer->isLocked = true;
    item->set_VisibleOnRadar(false);
    EXPECT_EQ(gazer->Target(), nullptr);
    EXPECT_FALSE(gazer->isLocked);
    EXPECT_EQ(changes, 2);

    // Hidden again, or shown: the target selector is not called.
    gazer->set_Target(item);
    item->set_VisibleOnRadar(false);
    EXPECT_EQ(gazer->Target(), item);
    item->set_VisibleOnRadar(true);
    EXPECT_EQ(gazer->Target(), item);
    EXPECT_TRUE(item->VisibleOnRadar());

    // Disabling drops it too, with or without a radar.
    item->set_enabled(false);
    EXPECT_EQ(gazer->Target(), nullptr);
    EXPECT_EQ(changes, 4);
}

}  // namespace
