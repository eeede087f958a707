/*
 * Checks two components that switch ships' radar lights: one enables the blinker of the ship whose
 * viewpoint is in use, the other keeps a list of objects inactive while it is enabled itself. The
 * fixture builds both ships and the viewpoint manager afresh for each test. The first test moves
 * the viewpoint between the two locations and reads which blinker is enabled; the second toggles
 * the component and reads which objects are active.
 */
#include <gtest/gtest.h>

#include "cockpit/pointer/DisableOtherWhenEnabled.h"
#include "cockpit/radar/RadarFlicker.h"
#include "cockpit/camera/ViewpointHolder.h"
#include "cockpit/camera/ViewpointManager.h"
#include "flight/PlayerSingleton.h"
#include "flight/RandomBlinker.h"
#include "support/TestWorld.h"

using namespace plat;
using Viewpoint::Location;

namespace {

// Two ships, each with a radar warning light and a viewpoint holder; the first is the player's.
class RadarBlinkerTest : public test::WorldTest {
protected:
    RadarBlinkerTest() {
        player = Ship("Player", Location::Pilot, playerBlinker, playerHolder);
        player->AddComponent<PlayerSingleton>();
        other = Ship("Other", Location::Spectator, otherBlinker, otherHolder);
        manager = GameObject::Create("Viewpoints")->AddComponent<Viewpoint::Manager>();
    }
    GameObject* Ship(const char* name, Location where, RandomBlinker*& blinker, Viewpoint::Holder*& holder) {
        auto* ship = GameObject::Create(name);
        auto* light = GameObject::Create("Light");
        light->transform()->SetParent(ship->transform(), false);
        blinker = light->AddComponent<RandomBlinker>();
        // Starts off, so a blinker found enabled later was switched on by the flicker.
        blinker->set_enabled(false);
        auto* lamp = GameObject::Create("Lamp");
        lamp->transform()->SetParent(light->transform(), false);
        blinker->blinkObjects = {lamp};
        auto* seat = GameObject::Create("Seat");
        seat->transform()->SetParent(ship->transform(), false);
        auto* anchor = GameObject::Create("Anchor");
        anchor->transform()->SetParent(seat->transform(), false);
        // Inactive while the holder is added, so its location and viewpoint are set before the
        // seat becomes active.
        seat->SetActive(false);
        holder = seat->AddComponent<Viewpoint::Holder>();
        holder->location = where;
        holder->viewpoint = anchor;
        seat->SetActive(true);
        return ship;
    }
    static GameObject* Lamp(RandomBlinker* b) { return b->blinkObjects[0].get(); }

    GameObject *player, *other;
    RandomBlinker *playerBlinker, *otherBlinker;
    Viewpoint::Holder *playerHolder, *otherHolder;
    Viewpoint::Manager* manager;
};

TEST_F(RadarBlinkerTest, TheFlickerRunsThePlayersLightAndFollowsTheViewpoint) {
    auto* flicker = GameObject::Create("Radar")->AddComponent<RadarFlicker>();
    Frames(1);
    // No viewpoint has been set through the manager yet; the flicker starts on the player's
    // blinker by itself.
    EXPECT_TRUE(playerBlinker->enabled());
    EXPECT_EQ(flicker->Blinker(), playerBlinker);

    manager->Set(Location::Spectator);
    EXPECT_TRUE(otherBlinker->enabled());
    EXPECT_EQ(flicker->Blinker(), otherBlinker);

    // A switched-off flicker hands its state on: the light of the ship entered stays dark.
    flicker->set_enabled(false);
    manager->Set(Location::Pilot);
    EXPECT_FALSE(playerBlinker->enabled());
    flicker->set_enabled(true);
    // The viewpoint is at Pilot here, so this is a real change of ship and lights the other
    // blinker, which the destruction below must then switch off.
    manager->Set(Location::Spectator);
    ASSERT_TRUE(otherBlinker->enabled());

    // Gone, it switches the light it last held off and listens no more.
    Destroy(flicker->gameObject());
    Frames(1);
    EXPECT_FALSE(otherBlinker->enabled());
    // A subscription left behind by the destroyed flicker would light the player's blinker here.
    manager->Set(Location::Pilot);
    EXPECT_FALSE(playerBlinker->enabled());
}

TEST_F(RadarBlinkerTest, OthersAreDarkWhileItIsEnabledAndThePlayerRadarsAreLookedUpEachTime) {
    auto* radarObj = GameObject::Create("Radar");
    radarObj->SetActive(false);
    auto* dis = radarObj->AddComponent<DisableOtherWhenEnabled>();
    dis->playerRadar = true;
    auto* sceneLight = GameObject::Create("SceneLight");
    dis->others = {sceneLight};  // replaced by the player's blinker lights
    radarObj->SetActive(true);
    EXPECT_FALSE(Lamp(playerBlinker)->activeSelf());
    // Still active although it was put in the list, which shows that the list was replaced and not
    // added to.
    EXPECT_TRUE(sceneLight->activeSelf());
    dis->set_enabled(false);
    EXPECT_TRUE(Lamp(playerBlinker)->activeSelf());

    // Without a player ship there is nothing to switch.
    Destroy(player);
    Frames(1);
    // Enabling looks the lights up again, so the lamp found earlier drops out of the list.
    dis->set_enabled(true);
    EXPECT_TRUE(dis->others.empty());

    // A fixed list, with one of its objects gone.
    auto* fixed = GameObject::Create("Fixed");
    fixed->SetActive(false);
    auto* other2 = fixed->AddComponent<DisableOtherWhenEnabled>();
    auto* gone = GameObject::Create("Gone");
    other2->others = {gone, sceneLight};
    // The destroyed object stands first in the list, so the scene light goes dark only if that
    // entry does not stop the switching.
    DestroyImmediate(gone);
    fixed->SetActive(true);
    EXPECT_FALSE(sceneLight->activeSelf());
    fixed->SetActive(false);
    EXPECT_TRUE(sceneLight->activeSelf());
}

}  // namespace
