/*
 * Checks how looking towards a radar item selects it, builds a lock on it and hands the locked
 * object to the weapons, with sounds along the way. Tests place items by angle and distance, then
 * advance time in steps of a sixteenth of a second, so that eight steps make the half second a
 * full lock takes. Some let the gazer choose its target and others set it directly, which saves
 * the frame that choosing costs. An item has to be followed by a step before the radar works with
 * it.
 */
#include <gtest/gtest.h>

#include "CockpitFixture.h"
#include "multiplayer/MultiplayerScoring.h"

using namespace plat;

namespace {

class TargetByGazingTest : public test::CockpitTest {};

// Follows one lock from selection to loss, counting sounds to show that they come on changes and
// not on every frame.
TEST_F(TargetByGazingTest, DeadAheadLocksInHalfASecondAndTellsTheWeaponsOnce) {
    Config::motionControllers = Config::ControllerType::Virtual;  // always selecting
    radarTracked* enemy = Item("enemy", Team::Enemy, At(0, 1000));
    EXPECT_EQ(gazer->GetLockReadout(), "No target");
    Step();  // chooses it; nothing else this frame
    EXPECT_EQ(gazer->Target(), enemy);
    EXPECT_TRUE(gazer->canLockTarget);
    EXPECT_EQ(gazer->lockingPercentage, 0);
    EXPECT_EQ(gazer->GetLockReadout(), "00%");
    // Each step adds 0.125, so four steps give 0.5, shown as 50% and as level 4 of 8. The level
    // sound has played once per step so far.
    Step(4);
    EXPECT_EQ(gazer->GetLockReadout(), "50%");
    EXPECT_EQ(gazer->GetLockLevel(), 4);
    // The weapons hear nothing of a partial lock; their target is set when the lock completes.
    EXPECT_EQ(ws->target.get(), nullptr);
    EXPECT_EQ(Played(gazer->lockLevelChanged), 4);
    Step(4);  // 0.5 s after selection
    EXPECT_TRUE(gazer->isLocked);
    EXPECT_EQ(gazer->GetLockReadout(), "LOCKED 100%");
    EXPECT_EQ(ws->target.get(), enemy->gameObject());
    // Ten more steps with the lock held show that neither the lock sound nor the level sound
    // repeats.
    Step(10);
    EXPECT_EQ(Played(gazer->lockAchieved), 1);
    EXPECT_EQ(Played(gazer->lockLevelChanged), 7);  // levels 1..7; level 8 is the lock itself
    EXPECT_EQ(Played(gazer->lockLost), 0);

    ws->wantGuidance = false;  // a fit that needs no guidance drops the lock, audibly
    Step();
    EXPECT_FALSE(gazer->isLocked);
    EXPECT_EQ(gazer->lockingPercentage, 0);
    EXPECT_EQ(ws->target.get(), nullptr);
    EXPECT_EQ(Played(gazer->lockLost), 1);
}

// Two angles matter: inside the inner one the lock builds, between the two it drains, and beyond
// the outer one it breaks. At 500 units 29 degrees builds, 59 drains and 61 breaks, while at 50
// units 59 still builds, 89 drains and 91 breaks.
TEST_F(TargetByGazingTest, TheConesWidenAsTheTargetComesClose) {
    struct Case {
        float distance, degrees;
        int trend;  // +1 builds, -1 drains, 0 breaks at once
    };
    const Case cases[] = {
        {1000, 25, +1}, {500, 29, +1}, {1000, 45, -1}, {500, 59, -1}, {1000, 65, 0}, {500, 61, 0},
        {30, 55, +1},   {50, 59, +1},  {30, 75, -1},   {50, 89, -1},  {30, 95, 0},   {50, 91, 0},
    };
    radarTracked* item = Item("enemy", Team::Enemy, At(0, 1000));
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " units, " << c.degrees << " degrees");
        item->transform()->set_position(At(c.degrees, c.distance));
        // Clearing the target first makes the next line a fresh selection, so a row does not
        // inherit lock state from the row before.
        gazer->set_Target(nullptr);
        gazer->set_Target(item);
        // Starting half way leaves room to move in both directions: one step of draining gives 0.5
        // - 0.125 = 0.375, which cannot be mistaken for a break to 0.
        gazer->lockingPercentage = 0.5f;
        Step();
        if (c.trend > 0) {
            EXPECT_GT(gazer->lockingPercentage, 0.5f);
        } else if (c.trend < 0) {
            EXPECT_NEAR(gazer->lockingPercentage, 0.375f, 1e-5f);
        } else {
            EXPECT_EQ(gazer->lockingPercentage, 0);
        }
    }
}

// A completed lock survives while its percentage drains and is lost when that reaches zero, so a
// short glance away costs nothing. At 1000 units, 40 degrees lies in the draining zone.
TEST_F(TargetByGazingTest, ALockAtFortyDegreesHoldsWhileItDrainsThenIsLost) {
    radarTracked* item = Item("enemy", Team::Enemy, At(0, 1000));
    Step();
    gazer->set_Target(item);
    Step(8);
    ASSERT_TRUE(gazer->isLocked);
    item->transform()->set_position(At(40, 1000));
    Step(7);  // 7/16 s of the half second it takes to drain
    EXPECT_TRUE(gazer->isLocked);
    EXPECT_EQ(ws->target.get(), item->gameObject());
    // Seven steps drain 7 × 0.125 = 0.875, which leaves 0.125 and is shown rounded up as 13%. The
    // eighth step takes it to zero.
    EXPECT_EQ(gazer->GetLockReadout(), "LOCKED 13%");
    EXPECT_EQ(Played(gazer->lockLost), 0);
    Step();
    EXPECT_FALSE(gazer->isLocked);
    EXPECT_EQ(Played(gazer->lockLost), 1);
    EXPECT_EQ(ws->target.get(), nullptr);
}

// Covers targets that must not lock, and targets that vanish, which end a lock without the lost
// sound.
TEST_F(TargetByGazingTest, FriendsNeverLockAndADroppedTargetGoesSilently) {
    radarTracked* friendly = Item("friend", Team::Friend, At(0, 300));
    radarTracked* neutral = Item("rock", Team::Neutral, At(0, 400));
    Step();
    for (radarTracked* t : {friendly, neutral}) {
        gazer->set_Target(t);
        EXPECT_FALSE(gazer->canLockTarget);
        // Sixteen steps are twice the time a lock needs, so a slow build-up would show as well.
        Step(16);
        EXPECT_FALSE(gazer->isLocked);
        EXPECT_EQ(gazer->GetLockReadout(), "00%");
    }
    EXPECT_FALSE(gazer->CanLock(nullptr));

    radarTracked* enemy = Item("enemy", Team::Enemy, At(0, 1000));
    gazer->set_Target(enemy);
    Step(8);
    ASSERT_TRUE(gazer->isLocked);
    enemy->set_enabled(false);  // through TrackedItemDisabled
    // Checked before another step: disabling the item clears the target and the lock at once.
    EXPECT_EQ(gazer->Target(), nullptr);
    EXPECT_FALSE(gazer->isLocked);
    Step();
    EXPECT_EQ(Played(gazer->lockLost), 0);
    EXPECT_EQ(ws->target.get(), nullptr);
    EXPECT_EQ(gazer->GetLockReadout(), "No target");

    // A dead target is dropped by the next frame.
    radarTracked* other = Item("other", Team::Enemy, At(0, 900));
    gazer->set_Target(other);
    other->GetComponent<Health>()->health = 0;
    Step();
    EXPECT_EQ(gazer->Target(), nullptr);
}

// Removes the best candidate again and again to lay bare the next rule. An item near the line of
// sight wins even if it is a distant friend, 5 degrees beating 10. After those, an enemy at 300
// units beats a friend at 100 because it can be locked, and with no enemies left the nearest item
// is taken. Equal distances go to the earlier radar slot.
TEST_F(TargetByGazingTest, SelectionPrefersTheAimedThenTheNearestLockableThenTheNearest) {
    std::vector<radarTracked*> changes;
    auto listening = gazer->OnTargetChanged.Add([&](radarTracked* t) { changes.push_back(t); });
    radarTracked* nearFriend = Item("nearFriend", Team::Friend, At(90, 100));
    radarTracked* twin = Item("twin", Team::Friend, At(90, 100));  // same place, later slot
    radarTracked* enemyA = Item("enemyA", Team::Enemy, At(120, 300));
    radarTracked* enemyB = Item("enemyB", Team::Enemy, At(-120, 300));  // tie: A is earlier
    radarTracked* aimedFriend = Item("aimedFriend", Team::Friend, At(10, 900));
    radarTracked* betterAimed = Item("betterAimed", Team::Friend, At(5, 950));
    Step();  // the radar starts

    Config::motionControllers = Config::ControllerType::Virtual;
    Step();
    EXPECT_EQ(gazer->Target(), betterAimed);
    EXPECT_TRUE(gazer->SelectingTarget());
    betterAimed->set_VisibleOnRadar(false);
    Step();
    EXPECT_EQ(gazer->Target(), aimedFriend);
    aimedFriend->set_enabled(false);  // its slot empties
    Step();
    EXPECT_EQ(gazer->Target(), enemyA);
    enemyA->set_enabled(false);
    Step();
    EXPECT_EQ(gazer->Target(), enemyB);
    enemyB->set_enabled(false);
    Step();
    EXPECT_EQ(gazer->Target(), nearFriend);
    (void)twin;

    // Letting go of selection keeps the target.
    Config::motionControllers = Config::ControllerType::Gamepad;
    Step();
    EXPECT_FALSE(gazer->SelectingTarget());
    EXPECT_EQ(gazer->Target(), nearFriend);
    // Each hidden or disabled target is dropped first, then the next choice taken.
    const std::vector<radarTracked*> expected = {betterAimed, nullptr, aimedFriend, nullptr,   enemyA,
                                                 nullptr,     enemyB,  nullptr,     nearFriend};
    EXPECT_EQ(changes, expected);
}

}  // namespace

namespace {

class TargetByGazingMatchTest : public test::CockpitTest {};

// Asks CanLock directly, with no gaze or timing involved. The network id links each tracked player
// to an entry in the scoring's team table.
TEST_F(TargetByGazingMatchTest, InATeamMatchOnlyTheOtherTeamLocks) {
    auto* scoring = GameObject::Create("Scoring")->AddComponent<MultiplayerScoring>();
    Step();  // the scoring starts (and picks this player's team) before the teams are set
    scoring->myTeam = Multiplayer::Team::Blue;
    scoring->playerTeam = {{7, Multiplayer::Team::Blue}, {8, Multiplayer::Team::Red}};
    radarTracked* mate = Item("mate", Team::OtherPlayer, At(0, 800));
    radarTracked* rival = Item("rival", Team::OtherPlayer, At(0, 900));
    mate->enemy->netId = 7;
    rival->enemy->netId = 8;
    Step();
    struct Case {
        Multiplayer::GameModes mode;
        bool mateLocks, rivalLocks;
    };
    // In team deathmatch player 7 shares the local blue team and cannot be locked, while red
    // player 8 can. In plain deathmatch the same table is still filled in but no longer protects
    // the team mate.
    for (Case c : {Case{Multiplayer::GameModes::TeamDeathmatch, false, true},
                   Case{Multiplayer::GameModes::Deathmatch, true, true}}) {
        scoring->mode = c.mode;
        EXPECT_EQ(gazer->CanLock(mate->enemy.get()), c.mateLocks);
        EXPECT_EQ(gazer->CanLock(rival->enemy.get()), c.rivalLocks);
    }
}

}  // namespace
