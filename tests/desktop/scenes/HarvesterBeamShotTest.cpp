// The harvester at work in the ice field, seen from the cockpit and checked by its pixels: its
// left arm's violet tractor beam reaches across to a crystal, and its red beacon blinks.
#include <gtest/gtest.h>

#include "desktop/scenes/CockpitShotTest.h"
#include "flight/Blinker.h"
#include "flight/HarvesterTractorBeam.h"
#include "flight/drives/Engine.h"
#include "platform/engine/scene/Templates.h"
#include "platform/physics/Rigidbody.h"

using namespace plat;

namespace {

using test::Rgb;

class HarvesterBeamShotTest : public test::CockpitShotTest {};

TEST_F(HarvesterBeamShotTest, TheBeamReachesACrystalAndTheBeaconBlinks) {
    ASSERT_TRUE(LoadScene("Ice Field", 200));
    GameObject* crystal = GameObject::Find("Volatile Crystals/Crystals 1");
    ASSERT_NE(crystal, nullptr);
    const Vector3 c = crystal->transform()->position();
    // The harvester passing the crystal, 80 to its right and a little short of it, held still.
    GameObject* h = Instantiate("Harvester", c + Vector3{80, 0, -45}, Quaternion::identity());
    ASSERT_NE(h, nullptr);
    h->GetComponent<Engine>()->set_enabled(false);
    // The player behind and to the side, looking at the space between them.
    const Vector3 eye = c + Vector3{40, 20, -170};
    const Vector3 mid = c + Vector3{36, 0, 0};
    GameObject* ship = Place(eye, mid);
    ASSERT_NE(ship, nullptr);
    if (auto* body = ship->GetComponent<Rigidbody>()) body->set_velocity({0, 0, 0});
    auto* beam = h->transform()->Find("Beam Left")->gameObject()->GetComponent<HarvesterTractorBeam>();
    auto* blinker = h->transform()->Find("Beacon")->gameObject()->GetComponent<Blinker>();
    // The beacon lit (its first half second after it starts), the beam holding.
    Frames(3, 0.05f);
    ASSERT_EQ(beam->target(), crystal);
    ASSERT_TRUE(blinker->lit());
    Capture("harvester-beam.png");
    // Violet (0.75, 0.45, 1): blue high, red above green.
    auto violet = [](Rgb p) { return p.b > 170 && p.r > p.g + 40 && p.b > p.g + 80; };
    auto red = [](Rgb p) { return p.r > 170 && p.g < 90 && p.b < 90; };
    Vector3 s;
    ASSERT_TRUE(Screen(c + Vector3{36, -1.5f, 44}, s));  // half way along the beam
    EXPECT_GT(Count(s, 12, violet), 20) << "beam";
    const Vector3 beaconAt = h->transform()->Find("Beacon")->position();
    ASSERT_TRUE(Screen(beaconAt, s));
    EXPECT_GT(Count(s, 6, red), 2) << "beacon lit";

    // Dark again a moment later, the beam still there.
    Frames(12, 0.05f);
    ASSERT_FALSE(blinker->lit());
    Capture("harvester-beam-dark.png");
    EXPECT_EQ(Count(s, 6, red), 0) << "beacon dark";
}

}  // namespace
