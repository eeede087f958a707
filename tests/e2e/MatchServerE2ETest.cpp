// A match over the real server: korvane-server as its own process on a free loopback port, two
// headless game worlds whose connection managers find it through KORVANE_SERVER. One creates a
// private room, the other joins by its code, the match starts on the map and ends on the
// server's clock; then the server is stopped by SIGTERM and both players are told.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ServerProcess.h"
#include "core/Config.h"
#include "core/UserNotification.h"
#include "multiplayer/ConnectionManager.h"
#include "flight/Bot.h"
#include "flight/damage/Health.h"
#include "multiplayer/CreateMatchGui.h"
#include "multiplayer/MultiplayerEventLog.h"
#include "multiplayer/MultiplayerScoring.h"
#include "multiplayer/MultiplayerText.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/net/NetView.h"
#include "platform/net/NetClient.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/PlatformServices.h"
#include "support/StartupFixture.h"

using plat::NetClient;

namespace {

// Two game worlds share one thread: peer 0 is the fixture's own world and peer 1 is `guest`.
// Neither advances by itself, so network traffic, scene loads and notifications progress on both
// only while `Until` steps them.
class MatchServerE2ETest : public test::StartupTest {
protected:
    // The variable belongs to the whole process, so it is cleared here to keep this server's port
    // from reaching later tests.
    ~MatchServerE2ETest() override {
        unsetenv("KORVANE_SERVER");
        guest.reset();
    }
    // Makes the chosen peer's world current just while `f` runs, so statics such as `instance` are
    // read for that peer. Calls may nest, since the scope ends with each call. An index other than
    // 0 dereferences `guest`, which must exist by then.
    template <class F>
    decltype(auto) On(int i, F&& f) {
        plat::WorldScope scope(i == 0 ? world() : *guest);
        return f();
    }
    // The deadline is wall-clock time because the server is a separate process with its own clock.
    // Each pass steps both worlds by 1/60 s but sleeps just 2 ms, so game time can outrun real
    // time. `cond` is evaluated again after the loop, so it must be repeatable, and success on the
    // final step still counts.
    template <class C>
    bool Until(C cond, double seconds = 8) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!cond() && std::chrono::steady_clock::now() < end) {
            world().Step(1.0f / 60);
            guest->Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return cond();
    }
    ConnectionManager* Manager(int i) {
        return On(i, [] { return ConnectionManager::instance.get(); });
    }
    // Checks the manager as well as the scene name, because callers go on to dereference
    // `instance`.
    bool InMatchOn(int i, const char* scene) {
        return On(i, [&] {
            plat::Scene* s = plat::SceneManager::GetActiveScene();
            return s && s->name() == scene && MultiplayerSceneManager::instance;
        });
    }
    // Reads the current world's notifications, so it is called through `On`. `rfind` with position
    // 0 accepts the text just as a prefix; whatever reason follows it is not compared.
    static bool Told() {
        for (const auto& t : *UserNotification::timedNotifications)
            if (t.text.rfind("Connection to multiplayer failed: ", 0) == 0) return true;
        return false;
    }
    // Null until a test creates it, so `Until` and peer 1 calls have to wait for that.
    std::unique_ptr<plat::World> guest;
};

TEST_F(MatchServerE2ETest, CreateJoinByCodePlayAMatchAndBothAreToldWhenTheServerStops) {
    test::ServerProcess server;
    ASSERT_TRUE(server.Start()) << server.log;
    // The port is known once the server has started, and the address has to be set before either
    // connection manager goes online.
    setenv("KORVANE_SERVER", ("127.0.0.1:" + std::to_string(server.port)).c_str(), 1);
    {
        plat::WorldScope back(world());
        guest = std::make_unique<plat::World>();
    }
    for (int i = 0; i < 2; ++i) {
        On(i, [&] {
            // The second peer gets its own preference database before `Config::Init` runs, so the
            // two worlds do not share one store.
            if (i == 1) plat::PrefStore::SetCurrent(plat::PrefStore::Open(dir + "/guest.db"));
            Config::Init();
            plat::GameObject::Create("Connection")->AddComponent<ConnectionManager>()->GoOnline();
        });
    }
    ASSERT_TRUE(Until([&] { return Manager(0)->InLobby() && Manager(1)->InLobby(); })) << server.log;

    On(0, [] {
        // Registered before the create call so that the room's creation finds the handler that
        // loads its map.
        NetClient::callbacks().createdRoom.AddPermanent([] { CreateMatchGui::LoadCreatedRoomsMap(); });
        // 0.03 minutes is a match of 1.8 s. Its start is stamped here, at creation, so joining and
        // loading use up part of it. The last argument makes the room private, hence the join by
        // code.
        return NetClient::CreateRoom("", NetProtocol::RoomOptions(4,
                                                                  {{NetProtocol::kMap, std::string("Ice Field")},
                                                                   {NetProtocol::kTime, 0.03f},
                                                                   {NetProtocol::kServerStart, NetProtocol::ServerNowMs()}},
                                                                  true));
    });
    ASSERT_TRUE(Until([&] { return On(0, [] { return NetClient::inRoom(); }); }));
    // The code is read from the room's properties, so the host has to be inside the room first.
    const int code = On(0, [] { return RoomProps::Int(NetClient::roomProperties(), NetProtocol::kRoomCode); });
    On(1, [&] { return NetClient::JoinRoomByCode(code); });
    ASSERT_TRUE(Until([&] { return InMatchOn(0, "Ice Field") && InMatchOn(1, "Ice Field"); })) << server.log;
    // Checked before the wait below, so that the wait observes a real change from running to over.
    EXPECT_FALSE(On(0, [] { return MultiplayerSceneManager::instance->matchOver; })) << "started";
    ASSERT_TRUE(Until([&] {
        return On(0, [] { return MultiplayerSceneManager::instance->matchOver; }) &&
               On(1, [] { return MultiplayerSceneManager::instance->matchOver; });
    })) << "ended on the server's clock";

    EXPECT_EQ(server.Stop(), 0) << server.log;
    EXPECT_NE(server.log.find("korvane-server stopped"), std::string::npos);
    // The worlds must keep stepping after the server is gone, or neither peer would get to process
    // the lost connection.
    EXPECT_TRUE(Until([&] { return On(0, Told) && On(1, Told); })) << "both players hear of it";
}

// A deathmatch with bots to time up over the real server: the host downs the guest, the guest
// downs a bot on its copy, a bot downs the host; both tables and both event lists agree.
TEST_F(MatchServerE2ETest, ADeathmatchWithBotsToTimeUpScoresAlikeOnBothPeers) {
    test::ServerProcess server;
    ASSERT_TRUE(server.Start()) << server.log;
    setenv("KORVANE_SERVER", ("127.0.0.1:" + std::to_string(server.port)).c_str(), 1);
    {
        plat::WorldScope back(world());
        guest = std::make_unique<plat::World>();
    }
    std::vector<std::string> lines[2];
    for (int i = 0; i < 2; ++i) {
        On(i, [&] {
            if (i == 1) {
                plat::PrefStore::SetCurrent(plat::PrefStore::Open(dir + "/guest.db"));
                plat::PlatformServices::Get().SetUserName("Ash");
            }
            Config::Init();
            // Lets a scene build within one frame, so that loading takes little of a match lasting
            // 4.8 s.
            plat::SceneManager::SetBuildTimeSlice(1e6);
            plat::GameObject::Create("Connection")->AddComponent<ConnectionManager>()->GoOnline();
        });
    }
    ASSERT_TRUE(Until([&] { return Manager(0)->InLobby() && Manager(1)->InLobby(); })) << server.log;
    On(0, [] {
        NetClient::callbacks().createdRoom.AddPermanent([] { CreateMatchGui::LoadCreatedRoomsMap(); });
        // 0.08 minutes is 4.8 s. The bot minimum of 3 gives the two bots that the test waits for
        // before it deals any hits.
        return NetClient::CreateRoom("", NetProtocol::RoomOptions(6,
                                                                  {{NetProtocol::kMap, std::string("Ice Field")},
                                                                   {NetProtocol::kBots, 3},
                                                                   {NetProtocol::kTime, 0.08f},
                                                                   {NetProtocol::kServerStart, NetProtocol::ServerNowMs()}},
                                                                  true));
    });
    ASSERT_TRUE(Until([&] { return On(0, [] { return NetClient::inRoom(); }); }));
    const int code = On(0, [] { return RoomProps::Int(NetClient::roomProperties(), NetProtocol::kRoomCode); });
    On(1, [&] { return NetClient::JoinRoomByCode(code); });
    // The scene manager alone is not enough: the setup below also dereferences the event log, and
    // later steps read the scores.
    auto ready = [&](int i) {
        return On(i, [] { return MultiplayerScoring::instance && MultiplayerEventLog::instance; });
    };
    ASSERT_TRUE(Until([&] { return InMatchOn(0, "Ice Field") && InMatchOn(1, "Ice Field") && ready(0) && ready(1); }))
        << server.log;
    for (int i = 0; i < 2; ++i) {
        On(i, [&] {
            // Keeps both peers on this map after time up, so the score tables can still be read.
            // The closing one-second wait makes at most 500 passes of 2 ms, about 8.3 s of game
            // time, well under 60.
            MultiplayerSceneManager::instance->postMatchDelay = 60;
            MultiplayerEventLog::instance->OnEvent.AddPermanent([&lines, i](Multiplayer::Event e, int a, int b) {
                lines[i].push_back(MultiplayerText::EventToString(e, a, b));
            });
            MultiplayerSceneManager::instance->DoSpawn();
        });
    }
    const int a0 = On(0, [] { return NetClient::localActorNumber(); });
    const int a1 = On(1, [] { return NetClient::localActorNumber(); });
    // Finds peer `i`'s copy of the ship that `owner` flies, skipping dead ones. Null means there
    // is none yet, which is why the wait below comes before the first hit.
    auto ship = [&](int i, int owner) {
        return On(i, [&]() -> Health* {
            for (plat::GameObject* go : plat::GameObject::FindGameObjectsWithTag("Player")) {
                auto* v = go->GetComponent<plat::NetView>();
                auto* h = go->GetComponent<Health>();
                if (v && h && v->ownerActor() == owner && h->isAlive()) return h;
            }
            return nullptr;
        });
    };
    auto bots = [&](int i) { return On(i, [] { return plat::FindObjectsOfType<Bot>(); }); };
    ASSERT_TRUE(Until([&] { return ship(0, a1) && ship(1, a0) && bots(1).size() == 2; })) << server.log;
    // Ids are kept instead of pointers, because they name the same bot on both peers and in the
    // score table. No step runs before the hit on `bots(1)[0]`, so that element is still `bot`.
    const int bot = bots(1)[0]->id, killerBot = bots(1)[1]->id;
    On(0, [&] { ship(0, a1)->OnDamage(1000, Team::OtherPlayer, a0); });
    // Dealt in the guest's world although the host is the master, so the kill has to travel to the
    // host before its table shows it.
    On(1, [&] { bots(1)[0]->GetComponent<Health>()->OnDamage(1000, Team::OtherPlayer, a1); });
    ASSERT_TRUE(Until([&] {
        // The lambda returns the map by value, so `s` is a snapshot for this pass. The `count`
        // test comes first because `at` throws when the bot has no entry yet.
        const auto& s = On(0, [] { return MultiplayerScoring::instance->playerScores; });
        return s.count(bot) && s.at(bot).deaths >= 1 && s.at(a1).deaths >= 1;
    })) << server.log;
    On(0, [&] { ship(0, a0)->OnDamage(1000, Team::OtherPlayer, killerBot); });
    ASSERT_TRUE(Until([&] {
        return On(0, [] { return MultiplayerSceneManager::instance->matchOver; }) &&
               On(1, [] { return MultiplayerSceneManager::instance->matchOver; });
    }, 10)) << "ended on the server's clock";
    // A condition that stays false turns `Until` into a plain one-second wait; its result is
    // ignored.
    Until([] { return false; }, 1);  // the last broadcasts land
    // Entries without a kill or a death are dropped, so a peer that holds an extra 0/0 row still
    // compares equal, while a row of 1/0 is kept.
    auto table = [&](int i) {
        return On(i, [] {
            std::map<int, MultiplayerScoring::Score> played;
            for (const auto& [id, s] : MultiplayerScoring::instance->playerScores)
                if (s.kills || s.deaths) played[id] = s;
            return played;
        });
    };
    const auto master = table(0);
    EXPECT_EQ(table(1), master);
    // Kills are lower bounds because the bots also fight on their own. Player deaths are exact:
    // each player spawns once in this test and so can be shot down once.
    EXPECT_GE(master.at(a0).kills, 1);
    EXPECT_GE(master.at(a1).kills, 1);
    EXPECT_EQ(master.at(a0).deaths, 1);
    EXPECT_EQ(master.at(a1).deaths, 1);
    EXPECT_GE(master.at(killerBot).kills, 1);
    // Each peer's lines from the first kill on (a join may come before one peer listens).
    for (auto& l : lines)
        l.erase(l.begin(), std::find_if(l.begin(), l.end(), [](const std::string& s) {
                    // If no kill line is found, the whole list is erased; two empty lists would
                    // compare equal, and the size check below catches that. Its minimum of three
                    // stands for the three hits dealt above.
                    return s.find(" Destroyed ") != std::string::npos;
                }));
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_GE(lines[0].size(), 3u);
    // Composed in the guest's world, as the lines it is searched among were.
    const std::string downed =
        On(1, [&] { return MultiplayerText::EventToString(Multiplayer::Event::Destroyed, a0, a1); });
    EXPECT_NE(std::find(lines[1].begin(), lines[1].end(), downed), lines[1].end()) << downed;
    EXPECT_EQ(server.Stop(), 0) << server.log;
}

}  // namespace
