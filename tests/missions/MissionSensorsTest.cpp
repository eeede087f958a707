// The mission sensors and markers in a plain world: sight and facing sensors, nav points, the
// warp blip and the objective sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flight/PlayerSingleton.h"
#include "flight/drives/WarpDrive.h"
#include "flight/radarTracked.h"
#include "support/MissionTestSupport.h"
#include "missions/MissionUtils.h"
#include "missions/sensors/NavPoint.h"
#include "missions/sensors/ObjectiveMonitor.h"
#include "missions/sensors/PlayerSeesMe.h"
#include "missions/sensors/ShipFacingMe.h"
#include "missions/navcomp/WarpRadarBlip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/engine/core/Layers.h"
#include "platform/physics/SphereCollider.h"

using O = Objective::OState;

namespace {

// Builds a world without scene files: a ship at the origin and a current mission with two stages
// that run in place. No mission scene manager is created here, so tests raise a stage's onStart
// themselves.
class MissionSensorsTest : public test::MissionsTest {
protected:
    MissionSensorsTest() {
        ship = plat::GameObject::Create("Ship");
        warp = ship->AddComponent<WarpDrive>();
        ship->AddComponent<PlayerSingleton>();
        mission = AddMission("Sensors", 0, [this](Mission* m) {
            // Runs at each ResetMission, so `stage` moves to the new first stage. A pointer saved
            // earlier does not.
            stage = AddStage(m, "");
            // Gives NextStage somewhere to go.
            AddStage(m, "");
        });
        registry().currentMission = mission;
        mission->ResetMission(false);
        // Lets the new components start before a test adds anything.
        NextFrame();
    }
    static plat::GameObject* At(const char* name, plat::Vector3 p) {
        plat::GameObject* g = plat::GameObject::Create(name);
        g->transform()->set_position(p);
        return g;
    }
    // A sphere on the BigMass layer, which is what blocks the view of the sight sensors.
    static plat::GameObject* Rock(plat::Vector3 p, float radius) {
        plat::GameObject* g = At("Rock", p);
        g->set_layer(plat::Layers::NameToLayer("BigMass"));
        g->AddComponent<plat::SphereCollider>()->set_radius(radius);
        return g;
    }

    plat::GameObject* ship;
    WarpDrive* warp;
    Mission* mission;
    MissionStage* stage = nullptr;
};

TEST_F(MissionSensorsTest, SightSensorsNeedAClearLineAndRange) {
    std::vector<int> seen;
    auto sub = stage->onPlayerSees.Add([&](MissionStage*, int id) { seen.push_back(id); });
    auto sensor = [](const char* name, plat::Vector3 p, int id) {
        auto* s = At(name, p)->AddComponent<PlayerSeesMe>();
        s->id = id;
        return s;
    };
    // The rock stands halfway to this sensor. With radius 40 at distance 250 it covers about 81
    // units to each side at distance 500, enough to hide the sensor.
    sensor("Behind", {0, 0, 500}, 1);
    plat::GameObject* rock = Rock({0, 0, 250}, 40);
    PlayerSeesMe* past = sensor("Past the ignored rock", {300, 0, 500}, 2);
    // This rock lies exactly halfway on the line to its sensor, so only the ignore list lets the
    // sensor be seen.
    past->ignore.push_back(Rock({150, 0, 250}, 40));
    // This one is exactly 1000 units away and is not seen, while the next, at 999, is. The range
    // limit itself is outside.
    sensor("At range", {0, 1000, 0}, 3);
    PlayerSeesMe* near = sensor("Just inside", {0, -999, 0}, 4);
    near->once = false;

    Seconds(1.6f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 0) << "the rock blocks every line";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 2), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 3), 0);
    EXPECT_GE(std::count(seen.begin(), seen.end(), 4), 2) << "without once it reports at every look";
    EXPECT_EQ(plat::GameObject::Find("Past the ignored rock"), nullptr)
        << "a once sensor goes after its report";

    // Lifts the rock 200 units off the line, far more than its radius. The sensor must report at a
    // later look, so a blocked look does not end its work.
    rock->transform()->set_position({0, 200, 250});
    Seconds(0.6f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 3), 0);
}

TEST_F(MissionSensorsTest, FacingSensorsReportTwiceASecondWithinTheirAngle) {
    std::vector<int> facing;
    auto sub = stage->onShipFacing.Add([&](ShipFacingMe* f) { facing.push_back(f->id); });
    const float rad = 3.14159265f / 180;
    // The two outer angles enclose the limit: 14.5 degrees is reported and 15.5 is not.
    const std::pair<float, int> sensors[] = {{0, 1}, {14.5f, 2}, {15.5f, 3}};
    for (auto [deg, id] : sensors) {
        // Puts the sensor 100 units away, turned from the ship's forward axis, which is +z as the
        // ship is never rotated. For 14.5 degrees this gives x of about 25.0 and z of about 96.8.
        auto* f = At("Facing", {100 * std::sin(deg * rad), 0, 100 * std::cos(deg * rad)})
                      ->AddComponent<ShipFacingMe>();
        f->id = id;
    }
    // Stops just before a fifth look at 2.1 s, so exactly four reports are expected.
    Seconds(2.05f);  // looks at 0.1, 0.6, 1.1 and 1.6 s
    EXPECT_EQ(std::count(facing.begin(), facing.end(), 1), 4);
    EXPECT_EQ(std::count(facing.begin(), facing.end(), 2), 4);
    EXPECT_EQ(std::count(facing.begin(), facing.end(), 3), 0);
}

// The objective and the nav point are separate and meet through the id 7. The objective's state
// then decides if the point shows on the radar and if it can be reached.
TEST_F(MissionSensorsTest, ANavPointWaitsForItsObjectiveAndCompletesItOnce) {
    plat::GameObject* point = At("Nav", {0, 0, 2000});
    point->AddComponent<NavPoint>()->id = 7;
    radarTracked* blip = point->AddComponent<radarTracked>();
    Objective* o = MissionUtils::AddFlyToObjective(stage, "", true, 7, O::Pending);
    EXPECT_EQ(o->brief, "Fly to the nav point");
    int reached = 0;
    auto sub =
        stage->onNavPointReached.Add([&](NavPoint* n) { reached += n == point->GetComponent<NavPoint>(); });
    // The stage's start event ties the objective to the point with the same id. Before it,
    // o->navPoint is not set.
    stage->onStart.Raise(stage);
    EXPECT_EQ(o->navPoint, point->GetComponent<NavPoint>());
    Frames(2);
    EXPECT_FALSE(blip->VisibleOnRadar());

    // Only 50 units from the point, which is near enough to reach it. While the objective is
    // Pending this must have no effect.
    ship->transform()->set_position({0, 0, 1950});
    Frames(3);
    EXPECT_EQ(o->State(), O::Pending) << "inert while pending";
    o->set_State(O::InProgress);
    NextFrame();
    EXPECT_EQ(o->State(), O::Complete);
    Frames(3);
    // The ship stayed within reach for three more frames, yet the event came only once.
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(blip->VisibleOnRadar());

    // The mission starts over while the scene stays: the old objective is gone with its stage.
    Objective* again = MissionUtils::AddFlyToObjective(stage, "", true, 7, O::InProgress);
    stage->onStart.Raise(stage);
    EXPECT_EQ(point->GetComponent<NavPoint>()->objective, again);
    // The reset destroys the stage with its objectives, so `o` and `again` must not be used from
    // here on. The point's own handle becomes null.
    mission->ResetMission(false);
    Frames(2);
    EXPECT_EQ(point->GetComponent<NavPoint>()->objective, nullptr);
}

TEST_F(MissionSensorsTest, TheWarpBlipSteersTheDriveOnlyWhileItsObjectiveIsInProgress) {
    // 5000 units from the ship, so the direction to it is (0, 0.6, 0.8), the values checked below.
    At("Beacon", {0, 3000, 4000});
    // The empty brief is replaced by a standard text. The last argument names the target object;
    // the next objective leaves it empty and gets a random spot 20000 units away.
    Objective* named = MissionUtils::AddWarpToObjective(stage, "", true, O::InProgress, "Beacon");
    Objective* later = MissionUtils::AddWarpToObjective(stage, "Warp later", false, O::Pending, "");
    MissionUtils::AddWarpToObjective(stage, "Nowhere", false, O::Pending, "No Such Object");
    EXPECT_EQ(named->brief, "Warp to the target location");
    stage->onStart.Raise(stage);
    NextFrame();
    EXPECT_EQ(log.Count("Could not find 'No Such Object' in scene so can't set it as a warp target"), 1);
    // The objective is already in progress at the start, so the drive is aimed without any change
    // of state.
    EXPECT_TRUE(warp->destinationCheck);
    EXPECT_NEAR(warp->destination.y, 0.6f, 1e-4f);
    EXPECT_NEAR(warp->destination.z, 0.8f, 1e-4f);

    std::vector<WarpRadarBlip*> blips = plat::FindObjectsOfType<WarpRadarBlip>();
    ASSERT_EQ(blips.size(), 3u);
    WarpRadarBlip* randomOne = nullptr;
    // The search order is not relied on; the blip is recognised by its objective.
    for (auto* b : blips)
        if (b->objective.get() == later) randomOne = b;
    ASSERT_NE(randomOne, nullptr);
    EXPECT_NEAR(randomOne->offsetFromPlayer.magnitude(), 20000, 1);
    EXPECT_FALSE(randomOne->VisibleOnRadar());

    // Cleared by hand, so the checks that follow show which state changes set it again.
    warp->destinationCheck = false;
    named->set_State(O::Complete);
    EXPECT_FALSE(warp->destinationCheck) << "completing leaves the drive alone";
    later->set_State(O::InProgress);
    EXPECT_TRUE(warp->destinationCheck);
    EXPECT_TRUE(randomOne->VisibleOnRadar());
    // The drive receives a direction of length one, not a position.
    EXPECT_NEAR((warp->destination - randomOne->offsetFromPlayer.normalized()).magnitude(), 0, 1e-5f);

    // The blip follows the ship once a second, keeping its direction.
    ship->transform()->set_position({500, 0, 0});
    // Just over the one-second interval, so at least one update has moved the blip.
    Seconds(1.1f);
    EXPECT_NEAR(
        (randomOne->transform()->position() - ship->transform()->position() - randomOne->offsetFromPlayer)
            .magnitude(),
        0, 0.01f);

    // A blip gone before its objective changes is no longer told.
    plat::Destroy(randomOne->gameObject());
    NextFrame();
    // If the blip were still subscribed, this change would call into a destroyed object.
    later->set_State(O::Failed);

    // An objective gone before its blip (its stage rebuilt) leaves the blip's handle empty.
    WarpRadarBlip* namedOne = nullptr;
    for (auto* b : blips)
        if (b != randomOne && b->objective.get() == named) namedOne = b;
    ASSERT_NE(namedOne, nullptr);
    // The stage owns the objective, so erasing its entry destroys it. `named` is only compared
    // here and must not be used afterwards.
    std::erase_if(stage->objectives, [&](const auto& kv) { return kv.second.get() == named; });
    EXPECT_FALSE(namedOne->objective);
    // Both the direct call and the updates over the next second must run with no objective behind
    // the handle.
    namedOne->SetSpecificPosition("Beacon");
    Seconds(1.1f);
}

TEST_F(MissionSensorsTest, TheMonitorSoundsObjectivesAndLetsGoWhenItGoes) {
    auto* source = At("Monitor", {})->AddComponent<plat::AudioSource>();
    source->playOnAwake = false;
    Objective* a = MissionUtils::AddHyperToObjective(stage, "", true, O::InProgress);
    Objective* b = MissionUtils::AddHyperToObjective(stage, "", true, O::InProgress);
    auto* monitor = source->gameObject()->AddComponent<ObjectiveMonitor>();
    // Set before the next frame, in which the monitor starts. The two objectives were added
    // earlier, so it has to pick up those that already exist.
    monitor->audioSource = source;
    monitor->objectiveSucceeded = plat::AudioClip::Create("ok", 1);
    monitor->objectiveFailed = plat::AudioClip::Create("failed", 1);
    NextFrame();
    a->set_State(O::Complete);
    // The sound plays at once when the state changes; no frame runs in between.
    ASSERT_EQ(source->oneShots().size(), 1u);
    EXPECT_EQ(source->oneShots()[0].clip, monitor->objectiveSucceeded);
    plat::GameObject* second = At("Second", {});
    second->AddComponent<ObjectiveMonitor>();
    NextFrame();
    EXPECT_EQ(second->GetComponent<ObjectiveMonitor>(), nullptr) << "a second monitor removes itself";
    EXPECT_EQ(ObjectiveMonitor::instance.get().get(), monitor);

    // The stage moves on in place and the monitor goes; the old objectives change afterwards.
    registry().NextStage();
    // Leaving a stage fails an objective still in progress, and that plays the second sound. The
    // completed one makes none.
    EXPECT_EQ(b->State(), O::Failed);
    ASSERT_EQ(source->oneShots().size(), 2u);
    EXPECT_EQ(source->oneShots()[1].clip, monitor->objectiveFailed);
    plat::Destroy(monitor->gameObject());
    NextFrame();
    EXPECT_EQ(ObjectiveMonitor::instance.get().get(), nullptr);
    // Raises the event by hand, since a Failed objective can no longer change. A subscription left
    // behind would reach the destroyed monitor. `source` was on the same object, so it is not read
    // any more.
    b->OnStateChanged.Raise(b);
}

}  // namespace
