// Matches played to time up with scoring: two players and bots over the in-memory transport.
// The master tops the bots up, the players shoot and are shot down (the hits are dealt as the
// guns would deal them, by the peer that applies them), the bots fight on their own, and at the
// end every peer's table agrees with the master's and with the events every peer showed. Forged
// score calls change nothing and are counted where they arrive.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/MultiplayerCalls.h"
#include "flight/Bot.h"
#include "flight/OtherPlayer.h"
#include "flight/damage/Health.h"
#include "multiplayer/CreateMatchGui.h"
#include "multiplayer/MultiplayerEventLog.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/MultiplayerScoring.h"
#include "multiplayer/MultiplayerText.h"
#include "multiplayer/NetPeerFixture.h"
#include "multiplayer/NetProtocol.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/net/NetView.h"

using plat::NetClient;
using Multiplayer::Event;

namespace {

using Scores = std::map<int, MultiplayerScoring::Score>;

class MatchScoringE2ETest : public test::NetPeerTest {
protected:
    static constexpr double kDt = 1.0 / 30;

    MultiplayerScoring* Scoring(int p) {
        return On(p, []() -> MultiplayerScoring* { return MultiplayerScoring::instance; });
    }
    MultiplayerSceneManager* Match(int p) {
        return On(p, []() -> MultiplayerSceneManager* { return MultiplayerSceneManager::instance; });
    }
    std::vector<Bot*> Bots(int p) {
        return On(p, [] { return plat::FindObjectsOfType<Bot>(); });
    }
    Bot* BotOn(int p, int id) {
        for (Bot* b : Bots(p))
            if (b->id == id) return b;
        return nullptr;
    }
    int Actor(int p) {
        return On(p, [] { return NetClient::localActorNumber(); });
    }
    // The ship `owner` flies, as peer p has it.
    Health* ShipOf(int p, int owner) {
        return On(p, [&]() -> Health* {
            for (plat::GameObject* go : plat::GameObject::FindGameObjectsWithTag("Player")) {
                auto* v = go->GetComponent<plat::NetView>();
                auto* h = go->GetComponent<Health>();
                if (v && h && v->ownerActor() == owner && h->isAlive()) return h;
            }
            return nullptr;
        });
    }
    void Hit(int p, Health* h, int by) {
        On(p, [&] { h->OnDamage(1000, Team::OtherPlayer, by); });
    }
    bool InMatch(std::initializer_list<int> ps, double seconds = 8) {
        for (double t = 0; t < seconds; t += 0.1) {
            bool all = true;
            for (int p : ps) all = all && Match(p) && Scoring(p);
            if (all) return true;
            Pump(0.1, kDt);
        }
        return false;
    }
    // Host creates a room on the ice field with the mode, the length and the bot minimum; the
    // guest joins; both are in the match when it returns.
    void StartMatch(Multiplayer::GameModes mode, float minutes, int minBots) {
        for (int p : {host, guest}) {
            On(p, [&] {
                plat::SceneManager::SetBuildTimeSlice(1e6);
                Manager(p)->GoOnline();
            });
        }
        Pump(0.3);
        On(host, [&] {
            NetClient::callbacks().createdRoom.AddPermanent([] { CreateMatchGui::LoadCreatedRoomsMap(); });
            return NetClient::CreateRoom(
                "", NetProtocol::RoomOptions(8, {{NetProtocol::kMap, std::string("Ice Field")},
                                                 {NetProtocol::kMode, int(mode)},
                                                 {NetProtocol::kBots, minBots},
                                                 {NetProtocol::kTime, minutes},
                                                 {NetProtocol::kServerStart, NetProtocol::ServerNowMs()}}));
        });
        Pump(0.2, kDt);
        const std::string room = On(host, [] { return NetClient::roomName(); });
        On(guest, [&] { return NetClient::JoinRoom(room); });
        ASSERT_TRUE(InMatch({host, guest}));
        for (int p : {host, guest}) {
            Match(p)->postMatchDelay = 60;  // the room stays on this map after time up
            On(p, [&] {
                // Every event line each peer shows, as it shows it.
                MultiplayerEventLog::instance->OnEvent.AddPermanent([this, p](Event e, int a, int b) {
                    lines[p].push_back(MultiplayerText::EventToString(e, a, b));
                    events[p].push_back({e, a, b});
                });
            });
        }
    }
    void Launch(int p) {
        On(p, [&] { Match(p)->DoSpawn(); });
    }
    // The table the events imply: what every peer's scores must come to.
    Scores FromEvents(int p) {
        Scores s;
        for (const auto& e : events[p]) {
            if (e.et == Event::Destroyed) {
                ++s[e.a].kills;
                ++s[e.b].deaths;
            } else if (e.et == Event::WasDestroyed || e.et == Event::DestroyedTheirShip) {
                ++s[e.a].deaths;
            }
        }
        return s;
    }
    static Scores Played(const Scores& all) {
        Scores s;
        for (const auto& [id, sc] : all)
            if (sc.kills || sc.deaths) s[id] = sc;
        return s;
    }
    struct Ev {
        Event et;
        int a, b;
    };
    const int host = 0, guest = AddPeer("Ash");
    std::map<int, std::vector<std::string>> lines;
    std::map<int, std::vector<Ev>> events;
};

TEST_F(MatchScoringE2ETest, DeathmatchWithBotsToTimeUpEveryPeerAgreesAndForgedScoresAreRefused) {
    StartMatch(Multiplayer::GameModes::Deathmatch, 0.15f, 5);  // 9 s; two players and four bots
    const int a0 = Actor(host), a1 = Actor(guest);
    // The master spawned four bots at once (the players are not counted); the guest has copies,
    // their AI off.
    Pump(0.3, kDt);
    ASSERT_EQ(Bots(host).size(), 4u);
    ASSERT_EQ(Bots(guest).size(), 4u);
    for (Bot* b : Bots(guest)) {
        EXPECT_FALSE(b->aiOn()) << "only the master flies a bot";
        EXPECT_TRUE(BotOn(host, b->id)->aiOn());
        EXPECT_EQ(On(guest, [&] { return b->gameObject()->layer(); }), plat::Layers::NameToLayer("Allies"));
    }
    Launch(host);
    Launch(guest);
    Pump(0.3, kDt);
    Health* guestOnHost = ShipOf(host, a1);
    ASSERT_NE(guestOnHost, nullptr);
    EXPECT_EQ(On(host, [&] { return guestOnHost->gameObject()->layer(); }), plat::Layers::NameToLayer("Enemies"));
    EXPECT_EQ(On(host, [&] { return guestOnHost->thisTeam; }), Team::OtherPlayer);

    // The host downs the guest; the guest downs two bots on its copies; a bot downs the host.
    const int botA = Bots(host)[0]->id, botB = Bots(host)[1]->id, botC = Bots(host)[2]->id;
    const std::string nameA = BotOn(host, botA)->botName;
    Hit(host, guestOnHost, a0);
    Hit(guest, BotOn(guest, botA)->GetComponent<Health>(), a1);
    Hit(guest, BotOn(guest, botB)->GetComponent<Health>(), a1);
    Pump(0.3, kDt);
    Hit(host, ShipOf(host, a0), botC);
    Pump(0.5, kDt);
    const Scores mid = Scoring(host)->playerScores;
    EXPECT_GE(mid.at(a0).kills, 1);
    EXPECT_GE(mid.at(a1).kills, 2);
    EXPECT_EQ(mid.at(a1).deaths, 1);
    EXPECT_EQ(mid.at(a0).deaths, 1);
    EXPECT_GE(mid.at(botC).kills, 1);
    for (int id : {botA, botB}) EXPECT_GE(mid.at(id).deaths, 1);
    EXPECT_NE(std::find(lines[guest].begin(), lines[guest].end(), "Ash Destroyed " + nameA), lines[guest].end());

    // Forged calls from the guest: a kill for itself, a score, a team score, an event.
    const Scores before = Scoring(host)->playerScores;
    On(guest, [&] {
        plat::NetView* sv = Scoring(guest)->GetComponent<plat::NetView>();
        sv->RPC("AddKill", plat::RpcTarget::MasterClient, {plat::NetValue(a0), plat::NetValue(a1)});
        sv->RPC("UpdateScore", plat::RpcTarget::Others, {plat::NetValue(a1), plat::NetValue(50), plat::NetValue(0)});
        sv->RPC("UpdateTeamScore", plat::RpcTarget::Others, {plat::NetValue(1), plat::NetValue(50)});
        MultiplayerEventLog::instance->GetComponent<plat::NetView>()->RPC(
            "ReceiveEvent", plat::RpcTarget::AllViaServer,
            {plat::NetValue(int(Event::Destroyed)), plat::NetValue(a1), plat::NetValue(a0)});
    });
    Pump(0.2, kDt);
    EXPECT_EQ(Played(Scoring(host)->playerScores), Played(before)) << "forged calls change no score";
    On(host, [] {
        for (const char* call : {"AddKill", "UpdateScore", "UpdateTeamScore", "ReceiveEvent"})
            EXPECT_EQ(MultiplayerCalls::Refused(call), 1) << call;
    });
    EXPECT_EQ(On(guest, [] { return MultiplayerCalls::Refused("ReceiveEvent"); }), 1) << "its own forged event too";

    // Two bots are down: the master tops up one at a time every 5 s, the first downed first.
    for (double t = 0; t < 6 && Bots(host).size() < 4; t += 0.25) Pump(0.25, kDt);
    EXPECT_GE(Bots(host).size(), 3u);
    bool aBack = false;
    for (Bot* b : Bots(host)) aBack = aBack || (b->botName == nameA && b->id == botA);
    EXPECT_TRUE(aBack) << "a downed bot returns under its old name and id";
    Pump(0.2, kDt);
    EXPECT_EQ(Bots(guest).size(), Bots(host).size()) << "only the master adds bots";

    // Time up; everybody's numbers are the master's and the events'.
    for (double t = 0; t < 8 && !(Match(host)->matchOver && Match(guest)->matchOver); t += 0.25) Pump(0.25, kDt);
    ASSERT_TRUE(Match(guest)->matchOver);
    Pump(1.5, kDt);  // the last broadcasts land
    const Scores master = Played(Scoring(host)->playerScores);
    EXPECT_EQ(Played(Scoring(guest)->playerScores), master);
    EXPECT_EQ(FromEvents(host), master);
    EXPECT_EQ(FromEvents(guest), master);
    EXPECT_EQ(lines[host], lines[guest]);
    EXPECT_EQ(Scoring(guest)->GetSortedScores(), Scoring(host)->GetSortedScores());

    // The master leaves: within 3 s the guest flies the bots.
    net.Sever(links[0], 0, 0);
    Pump(3.5, kDt);
    ASSERT_TRUE(On(guest, [] { return NetClient::isMasterClient(); }));
    ASSERT_FALSE(Bots(guest).empty());
    for (Bot* b : Bots(guest)) EXPECT_TRUE(b->aiOn()) << b->botName;
}

}  // namespace

namespace {

TEST_F(MatchScoringE2ETest, TeamDeathmatchBalancesTeamsScoresTeamsAndRelayersShipsAfterASwitch) {
    StartMatch(Multiplayer::GameModes::TeamDeathmatch, 0.1f, 3);  // 6 s; two players and two bots
    const int a0 = Actor(host), a1 = Actor(guest);
    Launch(host);
    Launch(guest);
    Pump(0.5, kDt);
    // The host chose first, at random; the guest joined the other team. Both know both teams.
    const Multiplayer::Team t0 = Scoring(host)->myTeam, t1 = Scoring(guest)->myTeam;
    ASSERT_NE(t0, Multiplayer::Team::None);
    ASSERT_NE(t1, Multiplayer::Team::None);
    EXPECT_NE(t0, t1);
    for (int p : {host, guest}) {
        EXPECT_EQ(Scoring(p)->GetTeam(a0), t0);
        EXPECT_EQ(Scoring(p)->GetTeam(a1), t1);
        EXPECT_FALSE(On(p, [&] { return Scoring(p)->CanSwitchTeam(); })) << "one player on each side";
    }
    const int enemies = plat::Layers::NameToLayer("Enemies"), mpAlly = plat::Layers::NameToLayer("MpAlly");
    auto layerOn = [&](int p, int owner) {
        Health* h = ShipOf(p, owner);
        return h ? On(p, [&] { return h->gameObject()->layer(); }) : -1;
    };
    EXPECT_EQ(layerOn(host, a1), enemies);
    EXPECT_EQ(layerOn(guest, a0), enemies);

    // The host downs the guest: a kill for the host's team on both peers. The guest hears the
    // master's four calls in order: the killer's score, the event, the team's total, the
    // victim's score.
    std::vector<std::string> heard;
    On(guest, [&] {
        MultiplayerScoring* s = Scoring(guest);
        s->OnScoreUpdated.Add(plat::Ref<plat::Object>(s), [&, s] {
            heard.push_back("score " + std::to_string(s->playerScores[a0].kills) + "/" +
                            std::to_string(s->playerScores[a1].deaths) + " team " + std::to_string(s->TeamScore(t0)));
        });
        MultiplayerEventLog::instance->OnEvent.Add(plat::Ref<plat::Object>(s), [&](Event e, int, int) {
            heard.push_back("event " + std::to_string(int(e)));
        });
    });
    Hit(host, ShipOf(host, a1), a0);
    Pump(0.3, kDt);
    EXPECT_EQ(heard, (std::vector<std::string>{"score 1/0 team 0", "event 0", "score 1/0 team 1", "score 1/1 team 1"}));
    for (int p : {host, guest}) {
        EXPECT_EQ(Scoring(p)->TeamScore(t0), 1);
        EXPECT_EQ(Scoring(p)->TeamScore(t1), 0);
    }

    // The guest changes to the host's team: on both peers the other's ship becomes a team-mate's
    // (friendly fire is off: "MpAlly"), also on the guest, where the host's team did not change.
    On(guest, [&] { Match(guest)->DoSpawn(); });
    Pump(0.3, kDt);
    On(guest, [&] { Scoring(guest)->JoinTeam(t0); });
    Pump(0.3, kDt);
    EXPECT_EQ(Scoring(host)->GetTeam(a1), t0);
    EXPECT_EQ(layerOn(host, a1), mpAlly);
    EXPECT_EQ(layerOn(guest, a0), mpAlly);
    // A team-mate's kill counts for the team like any other.
    On(host, [&] { Scoring(host)->AddKill(a1, a0); });
    Pump(0.3, kDt);
    EXPECT_EQ(Scoring(guest)->TeamScore(t0), 2);

    // Each team line once per change: the two choices and the switch, whatever else changed.
    On(guest, [] { NetClient::SetLocalPlayerProperties({{"ping", 40}}); });
    Pump(0.3, kDt);
    for (int p : {host, guest}) {
        const auto joined = std::count_if(events[p].begin(), events[p].end(),
                                          [&](const Ev& e) { return e.et == Event::JoinedTeam && e.a == a1; });
        EXPECT_EQ(joined, 2) << "peer " << p;
    }

    for (double t = 0; t < 8 && !(Match(host)->matchOver && Match(guest)->matchOver); t += 0.25) Pump(0.25, kDt);
    ASSERT_TRUE(Match(guest)->matchOver);
    Pump(1.5, kDt);
    const Scores master = Played(Scoring(host)->playerScores);
    EXPECT_EQ(Played(Scoring(guest)->playerScores), master);
    EXPECT_EQ(FromEvents(guest), master);
    EXPECT_EQ(lines[host], lines[guest]);
    for (Multiplayer::Team t : {Multiplayer::Team::Blue, Multiplayer::Team::Red})
        EXPECT_EQ(Scoring(guest)->TeamScore(t), Scoring(host)->TeamScore(t));
}

}  // namespace
