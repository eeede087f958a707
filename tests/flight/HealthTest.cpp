// Damage, damage effects, kill credit and the death of each side, in single player.
#include <gtest/gtest.h>

#include <algorithm>

#include "CombatFixture.h"
#include "PlayerShipFixture.h"
#include "core/PlayerSaveState.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "platform/physics/Rigidbody.h"

using namespace plat;

namespace {

// Hits entities through OnDamage() and Kill() and checks what the death leaves behind: health,
// effects, layers, collisions and the calls recorded in missions. Entity() makes a target of a
// side with 100 health, and the last argument of each hit is 0, since no network player is
// involved. Damage and mission reports take effect within the call, so they are checked at once.
// Registration and the removal after death need the clock, which Frames() and Seconds() move.
class HealthTest : public test::CombatTest {};

TEST_F(HealthTest, ThresholdsSwitchOneEffectEachAndOverkillGoesNegative) {
    Health* h = Entity("Target", Team::Enemy);
    GameObject* a = GameObject::Create("Smoke");
    GameObject* b = GameObject::Create("Fire");
    a->SetActive(false);
    b->SetActive(false);
    h->damageEffects = {a, b};
    h->damageEffectPercentages = {0.75f, 0.5f};
    h->OnDamage(30, Team::Player, 0);  // 1.0 -> 0.7 crosses 0.75 only
    // The sum counts the effects shown without naming one, so either of the two may answer the
    // first threshold.
    EXPECT_EQ(int(a->activeSelf()) + int(b->activeSelf()), 1);
    h->OnDamage(30, Team::Player, 0);  // 0.7 -> 0.4 crosses 0.5
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // An effect leaves the list once switched on, so further damage can't trigger it again.
    EXPECT_TRUE(h->damageEffects.empty());
    // Health is not clamped at zero: 40 - 100 = -60, and the percentage follows it below zero.
    h->OnDamage(100, Team::Player, 0);
    EXPECT_EQ(h->health, -60);
    EXPECT_FLOAT_EQ(h->GetHealthPercentage(), -0.6f);
    EXPECT_FALSE(h->isAlive());
}

TEST_F(HealthTest, KillCreditGoesToTheSideWithTheMostDamage) {
    Health* none = Entity("Untouched", Team::Enemy);
    EXPECT_EQ(none->MostAppliedDamage(), Team::Neutral);

    Health* h = Entity("Target", Team::Enemy);
    h->OnDamage(40, Team::Friend, 0);
    h->OnDamage(20, Team::Player, 0);
    EXPECT_EQ(h->MostAppliedDamage(), Team::Friend);
    // 40 - 40 leaves exactly 0, which already counts as dead. The credit includes this last hit;
    // without it Friend would lead by 40 to 20.
    h->OnDamage(40, Team::Player, 0);  // 60 to 40, and dead
    ASSERT_EQ(missions.killed.size(), 1u);
    EXPECT_EQ(missions.killed[0].first, h->GetComponent<Enemy>());
    EXPECT_EQ(missions.killed[0].second, Team::Player);
    h->OnDamage(10, Team::Friend, 0);  // dead already: subtracts, dies no second time
    EXPECT_EQ(h->health, -10);
    EXPECT_EQ(missions.killed.size(), 1u);
}

TEST_F(HealthTest, FriendlyFireBetweenFriendsIsIgnoredButThePlayersHitsCount) {
    Health* ally = Entity("Ally", Team::Friend);
    ally->OnDamage(10, Team::Friend, 0);
    EXPECT_EQ(ally->health, 100);
    EXPECT_TRUE(missions.friendDamaged.empty());
    ally->OnDamage(10, Team::Player, 0);
    ally->OnDamage(0, Team::Player, 0);  // a hit of 0 is still a hit
    EXPECT_EQ(ally->health, 90);
    // Two reports for a loss of 10: the report depends on the hit, not on its size.
    EXPECT_EQ(missions.friendDamaged.size(), 2u);
    Health* foe = Entity("Foe", Team::Enemy);
    foe->OnDamage(10, Team::Enemy, 0);  // enemies may hit each other
    EXPECT_EQ(foe->health, 90);
}

TEST_F(HealthTest, HitsOnInactiveOrDisabledEntitiesAreIgnored) {
    Health* h = Entity("Target", Team::Enemy);
    h->set_enabled(false);
    h->OnDamage(10, Team::Player, 0);
    // Enabled again so that the second hit meets only the inactive object; each condition must
    // stop a hit by itself.
    h->set_enabled(true);
    h->gameObject()->SetActive(false);
    h->OnDamage(10, Team::Player, 0);
    EXPECT_EQ(h->health, 100);
}

TEST_F(HealthTest, EachSideDiesItsOwnWay) {
    struct Row {
        Team team;
        bool reported;   // to the mission registry
        bool destroyed;  // after the delay; otherwise hidden
    };
    const Row rows[] = {
        {Team::Enemy, true, true},
        {Team::Friend, true, true},
        {Team::Neutral, false, true},
        {Team::OtherPlayer, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.team));
        // The record runs on across rows; left uncleared, the second reported death would count as
        // two.
        missions.killed.clear();
        Health* h = Entity("Dying", r.team);
        auto* body = h->gameObject()->AddComponent<Rigidbody>();
        Frames(1);  // registered
        Enemy* e = h->GetComponent<Enemy>();
        // The Ref turns false once the object is destroyed, so it can be tested after the delay,
        // when h may no longer be used.
        Ref<GameObject> go = h->gameObject();
        h->Kill();
        // No frame has passed since Kill(): the dying entity leaves the list at once, though its
        // object stays for a while.
        EXPECT_EQ(std::count(Enemy::AllEnemies().begin(), Enemy::AllEnemies().end(), Ref<Enemy>(e)), 0);
        EXPECT_EQ(missions.killed.size(), r.reported ? 1u : 0u);
        if (r.reported) {
            EXPECT_EQ(missions.killed[0].second, Team::Neutral);  // Kill() is the environment's
            EXPECT_FALSE(body->detectCollisions());
        }
        if (r.team == Team::OtherPlayer) {
            EXPECT_EQ(go->layer(), Layers::NameToLayer("Ghost"));
        }
        // The two waits bracket the delay: still there and active at 0.4 s, gone or hidden by 0.6
        // s.
        Seconds(0.4f);
        ASSERT_TRUE(go);
        EXPECT_TRUE(go->activeSelf());
        Seconds(0.2f);
        if (r.destroyed) {
            EXPECT_FALSE(go);
        } else {
            ASSERT_TRUE(go);
            EXPECT_FALSE(go->activeSelf());
        }
    }
}

TEST_F(HealthTest, AnUnknownSideIsAnErrorAndStartsAtFullHealth) {
    GameObject* go = GameObject::Create("Odd");
    // The side is set before Health is added, because the log and the health are checked with no
    // frame in between.
    go->AddComponent<Enemy>()->team = Team::COUNT;
    auto* h = go->AddComponent<Health>();
    EXPECT_TRUE(log.Contains("unknown side"));
    EXPECT_EQ(h->health, h->fullHealth);
}

class PlayerDeathTest : public test::PlayerShipTest {};

TEST_F(PlayerDeathTest, ThePlayersShipEndsTheMissionAndGoesAfterFiveSeconds) {
    health->thisTeam = Team::Player;
    health->health = 100;
    Ref<GameObject> go = ship;
    health->OnDamage(150, Team::Enemy, 0);
    EXPECT_EQ(PlayerSaveState::current->health, -50);  // kept for the stage while persisting
    EXPECT_TRUE(pm->IsInvoking("ExitToMenu"));         // the player-killed sequence runs
    // 4.9 s and 5.1 s bracket the delay, much longer than the half second or so of the other
    // sides.
    Seconds(4.9f);
    EXPECT_TRUE(go);
    Seconds(0.2f);
    EXPECT_FALSE(go);
}

}  // namespace
