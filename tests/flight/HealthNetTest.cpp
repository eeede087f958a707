// In a match exactly one peer applies each hit and the others take the new value; the sender of
// a value is checked against that authority.
#include <gtest/gtest.h>

#include "CombatPeers.h"
#include "core/MultiplayerCalls.h"

using namespace plat;

namespace {

class HealthNetTest : public test::CombatPeers {
protected:
    HealthNetTest() {
        ship0 = Spawn(0, "Ship");  // peer 0's own ship
        ship1 = Spawn(1, "Ship");
        bot = Spawn(0, "Bot", true);  // a room object run by the master
        a0 = Actor(0);
        a1 = Actor(1);
    }
    void ResetAll() {
        Pump(0.1);
        for (int p = 0; p < 2; ++p) {
            for (int v : {ship0, ship1, bot}) Find<Health>(p, v)->health = 100;
        }
    }
    int ship0 = 0, ship1 = 0, bot = 0, a0 = 0, a1 = 0;
};

TEST_F(HealthNetTest, EachHitIsAppliedByExactlyOnePeer) {
    ASSERT_TRUE(ship0 && ship1 && bot);
    ASSERT_TRUE(On(0, [] { return NetClient::isMasterClient(); }));
    enum Who { Env, Me, Other, TheBot, OtherBot };
    struct Row {
        const char* what;
        int peer;
        int* entity;
        Who by;
        bool applied;
    };
    const Row rows[] = {
        {"own ship, environment", 1, &ship1, Env, true},
        {"own ship, own shot", 1, &ship1, Me, true},
        {"own ship, other player", 1, &ship1, Other, false},
        {"own ship, bot, not master", 1, &ship1, TheBot, false},
        {"own ship, bot, master", 0, &ship0, TheBot, true},
        {"other's ship, my shot", 0, &ship1, Me, true},
        {"other's ship, its own shot", 0, &ship1, Other, false},
        {"other's ship, environment", 0, &ship1, Env, false},
        {"other's ship, bot, master", 0, &ship1, TheBot, true},
        {"other's ship, bot, not master", 1, &ship0, TheBot, false},
        {"bot, master, environment", 0, &bot, Env, true},
        {"bot, master, another bot", 0, &bot, OtherBot, true},
        {"bot, master, itself", 0, &bot, TheBot, false},
        {"bot, master, master's shot", 0, &bot, Me, true},
        {"bot, master, other player", 0, &bot, Other, false},
        {"bot, not master, my shot", 1, &bot, Me, true},
        {"bot, not master, environment", 1, &bot, Env, false},
        {"bot, not master, master's shot", 1, &bot, Other, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ResetAll();
        const int me = Actor(r.peer), other = Actor(1 - r.peer);
        const int by = r.by == Env      ? 0
                       : r.by == Me     ? me
                       : r.by == Other  ? other
                       : r.by == TheBot ? kBotId
                                        : -9;
        Health* h = Find<Health>(r.peer, *r.entity);
        On(r.peer, [&] { h->OnDamage(10, Team::Enemy, by); });
        EXPECT_EQ(h->health, r.applied ? 90 : 100);
        Pump(0.1);
        // Whoever applied it, both peers end on the same value.
        EXPECT_EQ(Find<Health>(1 - r.peer, *r.entity)->health, h->health);
    }
}

TEST_F(HealthNetTest, TeammatesHitOnlyWithFriendlyFireAndTheMastersOwnIsAnnouncedEveryFiveSeconds) {
    for (int p = 0; p < 2; ++p) {
        On(p, [&] {
            MultiplayerScoring* s = MultiplayerScoring::instance;
            s->mode = Multiplayer::GameModes::TeamDeathmatch;
            s->playerTeam = {{a0, Multiplayer::Team::Blue}, {a1, Multiplayer::Team::Blue}};
        });
    }
    int announced = 0;
    On(1, [&] {
        MultiplayerEventLog::instance->OnEvent.AddPermanent(
            [&](Multiplayer::Event e, int shooter, int victim) {
                EXPECT_EQ(e, Multiplayer::Event::FriendlyFire);
                EXPECT_EQ(shooter, a0);
                EXPECT_EQ(victim, a1);
                ++announced;
            });
    });
    Health* target = Find<Health>(0, ship1);
    Pump(5.5);                      // past the throttle since the start of the game clock
    for (int i = 0; i < 11; ++i) {  // a hit every second for ten seconds
        On(0, [&] { target->OnDamage(1, Team::Enemy, a0); });
        Pump(1);
    }
    EXPECT_EQ(target->health, 100);  // friendly fire is off
    EXPECT_EQ(announced, 2);         // at 0 s and 6 s

    On(0, [] { MultiplayerScoring::instance->friendlyFire = true; });
    On(0, [&] { target->OnDamage(1, Team::Enemy, a0); });
    EXPECT_EQ(target->health, 99);
    // A member of the other team is fair game either way.
    On(0, [&] { MultiplayerScoring::instance->playerTeam[a1] = Multiplayer::Team::Red; });
    On(0, [] { MultiplayerScoring::instance->friendlyFire = false; });
    On(0, [&] { target->OnDamage(1, Team::Enemy, a0); });
    EXPECT_EQ(target->health, 98);
}

TEST_F(HealthNetTest, ALowerValueFromTheAuthorityIsTakenAStaleOrForgedOneIsNot) {
    Health* mine = Find<Health>(0, ship0);
    Health* copy = Find<Health>(1, ship0);
    NetView* view = On(0, [&] { return mine->GetComponent<NetView>(); });
    NetView* copyView = On(1, [&] { return copy->GetComponent<NetView>(); });
    // Peer 1 shoots peer 0's ship: peer 1 applies it and peer 0 takes it.
    On(1, [&] { copy->OnDamage(30, Team::Enemy, a1); });
    Pump(0.1);
    EXPECT_EQ(mine->health, 70);
    // A stale higher value from the same shooter arrives late: ignored.
    On(1, [&] { MultiplayerCalls::Send(copyView, "ApplyRemoteDamage", {90, a1}); });
    Pump(0.1);
    EXPECT_EQ(mine->health, 70);
    // Peer 1 claims a hit it did not make (the owner's own environment damage, a bot's hit): refused.
    On(1, [&] { MultiplayerCalls::Send(copyView, "ApplyRemoteDamage", {-100, 0}); });
    On(1, [&] { MultiplayerCalls::Send(copyView, "ApplyRemoteDamage", {-100, kBotId}); });
    On(1, [&] { MultiplayerCalls::Send(copyView, "ApplyRemoteDamage", {-100, a0}); });
    Pump(0.1);
    EXPECT_EQ(mine->health, 70);
    EXPECT_TRUE(mine->isAlive());
    // The owner's environment damage reaches the copy.
    On(0, [&] { mine->OnDamage(80, Team::Neutral, 0); });
    Pump(0.1);
    EXPECT_EQ(copy->health, -10);
    EXPECT_FALSE(copy->isAlive());
    (void)view;
}

TEST_F(HealthNetTest, ThePilotsOwnPeerReportsItsDeathToTheMasterWhoTakesNoForgedReport) {
    Health* pilot = Find<Health>(1, ship1);
    pilot->thisTeam = Team::Player;  // peer 1's own ship as the player flies it
    Ref<GameObject> onOwner = pilot->gameObject();
    Ref<GameObject> onMaster = Find<Health>(0, ship1)->gameObject();
    On(0, [&] { Find<Health>(0, ship1)->OnDamage(150, Team::Enemy, a0); });  // the master shoots it down
    Pump(0.2);
    EXPECT_FALSE(pilot->isAlive());
    EXPECT_EQ(onOwner->layer(), Layers::NameToLayer("Ghost"));
    auto scores = [&] { return On(0, [] { return MultiplayerScoring::instance->playerScores; }); };
    EXPECT_EQ(scores()[a0].kills, 1);
    EXPECT_EQ(scores()[a1].deaths, 1);
    // Peer 1 tries to credit itself with the master's death: not the victim, not the master.
    On(1, [&] { MultiplayerCalls::Send(NetClient::FindView(kScoringView), "AddKill", {a0, a1}); });
    Pump(0.2);
    EXPECT_EQ(scores()[a1].kills, 0);
    EXPECT_EQ(scores()[a0].deaths, 0);
    // The ship leaves the room ten times its despawn delay after the death.
    Pump(4.5);
    EXPECT_TRUE(onOwner);
    Pump(0.6);
    EXPECT_FALSE(onOwner);
    EXPECT_FALSE(onMaster);
}

TEST_F(HealthNetTest, ABotShotDownIsScoredOnceByTheMasterRemovedThereAndHiddenElsewhere) {
    Health* onMaster = Find<Health>(0, bot);
    Health* onShooter = Find<Health>(1, bot);
    for (Health* h : {onMaster, onShooter}) h->thisTeam = Team::OtherPlayer;
    Ref<GameObject> masters = onMaster->gameObject(), shooters = onShooter->gameObject();
    // Peer 1 shoots it down: peer 1 applies the hit, the master takes the value and scores it.
    On(1, [&] { onShooter->OnDamage(150, Team::OtherPlayer, a1); });
    Pump(0.1);
    EXPECT_FALSE(onMaster->isAlive());
    EXPECT_EQ(masters->layer(), Layers::NameToLayer("Ghost"));
    EXPECT_EQ(shooters->layer(), Layers::NameToLayer("Ghost"));
    auto scores = [&] { return On(0, [] { return MultiplayerScoring::instance->playerScores; }); };
    EXPECT_EQ(scores()[a1].kills, 1);
    EXPECT_EQ(scores()[kBotId].deaths, 1);
    Pump(0.5);
    EXPECT_FALSE(masters);  // the master removes its bot
    ASSERT_TRUE(shooters);
    EXPECT_FALSE(shooters->activeSelf());  // the others hide their copy
    EXPECT_EQ(scores()[a1].kills, 1);  // scored once, by the master only
}

TEST_F(HealthNetTest, ANewcomerIsSentTheCurrentHealth) {
    Health* h = Find<Health>(0, ship0);
    On(0, [&] { h->OnDamage(25, Team::Neutral, 0); });
    Pump(0.1);
    // A third peer joins and takes the value from the owner.
    peers.push_back(std::make_unique<World>());
    PrefStore::SetCurrent(PrefStore::Open(dir + "/peer2.db"));
    Config::Init();
    NetClient::SetOfflineMode(false);
    NetClient::SetTransportFactory([this](const std::string&) { return net.ConnectTransport(); });
    NetClient::SetObjectFactory(&MakeEntity);
    On(2, [] { return NetClient::ConnectUsingSettings({"6", "eu", "memory"}); });
    Pump(0.2);
    On(2, [] { return NetClient::JoinRoom("r"); });
    Pump(0.5);
    Health* late = Find<Health>(2, ship0);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->health, 75);
}

}  // namespace
