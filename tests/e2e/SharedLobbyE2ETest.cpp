// Several korvane-server processes sharing one lobby through a redis-server of the test's own,
// with clients over UDP: rooms seen, claimed and joined across servers, a server that dies, and
// a Redis that is down at start, goes away and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "NetPeers.h"
#include "ServerProcess.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/lobby/RedisClient.h"
#include "platform/lobby/RedisLobby.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class LobbyBeacon : public Behaviour {
public:
    KORVANE_COMPONENT(LobbyBeacon)
    void Ping(int n) { pings.push_back(n); }
    std::vector<int> pings;
};
RegisterType<LobbyBeacon> lobbyBeaconReg("SharedLobbyE2EBeacon",
                                         [](TypeBuilder<LobbyBeacon>& t) { t.Bind("Ping", &LobbyBeacon::Ping); });

// Short beats, so a dead server leaves the lobby within a second and a half.
constexpr double kLobbyHeartbeat = 0.2, kLobbyTtl = 1.0;
std::vector<std::string> LobbyOptions(int redisPort) {
    return {"--redis", "127.0.0.1:" + std::to_string(redisPort), "--lobby-heartbeat", std::to_string(kLobbyHeartbeat),
            "--lobby-ttl", std::to_string(kLobbyTtl)};
}

const RoomInfo* LobbyListed(const std::vector<RoomInfo>& rooms, const std::string& name) {
    auto it = std::find_if(rooms.begin(), rooms.end(), [&](const RoomInfo& r) { return r.name == name; });
    return it == rooms.end() ? nullptr : &*it;
}

// What one client was told.
struct LobbyTold {
    int connected = 0, joined = 0, left = 0;
    NetDisconnectCause cause = NetDisconnectCause::None;
    NetFailure createFailed = NetFailure::None, joinFailed = NetFailure::None, randomFailed = NetFailure::None;
};

void LobbyListen(std::vector<LobbyTold>& told, int i) {
    auto& c = NetClient::callbacks();
    c.connectedToMaster.AddPermanent([&told, i] { ++told[size_t(i)].connected; });
    c.joinedRoom.AddPermanent([&told, i] { ++told[size_t(i)].joined; });
    c.leftRoom.AddPermanent([&told, i] { ++told[size_t(i)].left; });
    c.disconnected.AddPermanent([&told, i](NetDisconnectCause d) { told[size_t(i)].cause = d; });
    c.createRoomFailed.AddPermanent([&told, i](NetFailure f, const std::string&) { told[size_t(i)].createFailed = f; });
    c.joinRoomFailed.AddPermanent([&told, i](NetFailure f, const std::string&) { told[size_t(i)].joinFailed = f; });
    c.joinRandomFailed.AddPermanent([&told, i](NetFailure f, const std::string&) { told[size_t(i)].randomFailed = f; });
}

}  // namespace

TEST(SharedLobbyE2E, ARoomIsSeenAndJoinedByCodeFromAnotherServerAndLeavesTheLobbyWhenItsServerDies) {
    test::RedisProcess redis;
    ASSERT_TRUE(redis.Start()) << "redis-server (tools/setup.sh installs it): " << redis.log;
    test::ServerProcess first, second;
    ASSERT_TRUE(first.Start(LobbyOptions(redis.port))) << first.log;
    ASSERT_TRUE(second.Start(LobbyOptions(redis.port))) << second.log;

    // Client 0 is at home on the first server, 1 and 2 on the second; links give up on a
    // silent server after 0.5 to 1 s.
    std::vector<LobbyTold> told(3);
    test::NetPeers peers(
        3,
        [&](int i) {
            LobbyListen(told, i);
            NetClient::SetObjectFactory([](const std::string& n, const Vector3&, const Quaternion&) {
                auto* go = GameObject::Create(n);
                go->AddComponent<NetView>();
                go->AddComponent<LobbyBeacon>();
                return go;
            });
        },
        500);
    auto on = [&](int i, auto f) { return peers.on(i, f); };
    ASSERT_TRUE(peers.ConnectAll({first.address(), second.address(), second.address()}));
    for (int i = 0; i < 3; ++i) on(i, NetClient::JoinLobby);

    RoomOptions options;
    options.codeProperty = "code";
    options.lobbyProperties = {"map"};
    options.customProperties = {{"map", std::string("Base")}};
    on(0, [&] { return NetClient::CreateRoom("wing", options); });
    ASSERT_TRUE(peers.until([&] {
        const RoomInfo* r = on(1, [] { return LobbyListed(NetClient::roomList(), "wing"); });
        return r && r->playerCount == 1;
    })) << second.log;
    const RoomInfo seen = *on(1, [] { return LobbyListed(NetClient::roomList(), "wing"); });
    EXPECT_EQ(seen.listed, (OrderedProperties{{"map", std::string("Base")}}));

    // The name is the first server's everywhere.
    on(1, [] { return NetClient::CreateRoom("wing", RoomOptions{}); });
    ASSERT_TRUE(peers.until([&] { return told[1].createFailed != NetFailure::None; }));
    EXPECT_EQ(told[1].createFailed, NetFailure::GameIdAlreadyExists);

    // By code from the second server: the client moves to the first as if the room were local.
    const int code = on(0, [] { return std::get<int>(NetClient::roomProperties().at("code")); });
    on(1, [&] { return NetClient::JoinRoomByCode(code); });
    ASSERT_TRUE(peers.until([&] { return on(1, NetClient::inRoom) && on(0, NetClient::playerCountInRoom) == 2; }));
    EXPECT_EQ(on(1, NetClient::roomName), "wing");
    EXPECT_EQ(told[1].connected, 1) << "the move raised the connection callbacks again";
    EXPECT_EQ(told[1].joined, 1);
    EXPECT_EQ(told[1].cause, NetDisconnectCause::None);

    // Calls both ways.
    GameObject* ship = on(0, [] { return NetClient::Instantiate("LobbyShip", {}, Quaternion::identity()); });
    const int viewId = ship->GetComponent<NetView>()->viewId;
    auto beacon = [&](int i) {
        return on(i, [&]() -> LobbyBeacon* {
            NetView* v = NetClient::FindView(viewId);
            return v ? v->GetComponent<LobbyBeacon>() : nullptr;
        });
    };
    ASSERT_TRUE(peers.until([&] { return beacon(1) != nullptr; }));
    on(0, [&] { ship->GetComponent<NetView>()->RPC("Ping", RpcTarget::Others, {NetValue(1)}); });
    on(1, [&] { NetClient::FindView(viewId)->RPC("Ping", RpcTarget::MasterClient, {NetValue(2)}); });
    ASSERT_TRUE(peers.until([&] { return !beacon(1)->pings.empty() && !beacon(0)->pings.empty(); }));
    EXPECT_EQ(beacon(1)->pings, std::vector<int>{1});
    EXPECT_EQ(beacon(0)->pings, std::vector<int>{2});

    // A drop: the rejoin goes to the room's server, and its token works there.
    on(1, [&] { peers.link(1)->Abandon(); return 0; });
    ASSERT_TRUE(peers.until([&] { return told[1].cause != NetDisconnectCause::None; }));
    EXPECT_TRUE(on(1, NetClient::ReconnectAndRejoin));
    ASSERT_TRUE(peers.until([&] { return on(1, NetClient::inRoom); }));
    EXPECT_EQ(told[1].joined, 2);
    EXPECT_EQ(on(1, NetClient::roomName), "wing");
    told[1] = LobbyTold{};

    // The first server dies: its room leaves the second's lobby within the time to live (and the
    // heartbeat that reads it), the moved client is told and goes back to its home lobby.
    first.Kill();
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(peers.until([&] { return !on(2, [] { return LobbyListed(NetClient::roomList(), "wing"); }); }, 4));
    const double gone = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    EXPECT_LT(gone, kLobbyTtl + 2 * kLobbyHeartbeat + 0.6);
    ASSERT_TRUE(peers.until([&] { return told[1].cause != NetDisconnectCause::None; }, 4));
    EXPECT_EQ(told[1].cause, NetDisconnectCause::Timeout);
    EXPECT_EQ(told[1].left, 1);
    EXPECT_TRUE(on(1, NetClient::ReconnectAndRejoin));
    ASSERT_TRUE(peers.until([&] { return told[1].joinFailed != NetFailure::None && on(1, NetClient::inLobby); }, 6));
    EXPECT_EQ(told[1].joinFailed, NetFailure::RejoinRefused);
    EXPECT_FALSE(on(1, [] { return LobbyListed(NetClient::roomList(), "wing"); }));
    EXPECT_EQ(second.Stop(), 0) << second.log;
    EXPECT_NE(second.log.find("sent to " + first.address() + " for room \"wing\""), std::string::npos)
        << second.log;
}

TEST(SharedLobbyE2E, WithoutRedisEachServerRunsAloneAndTheLobbyIsSharedOnceRedisIsUpHiddenRoomsAndForeignEntriesAside) {
    // Redis is not there yet: each server says so and runs alone.
    const int redisPort = test::RedisProcess::FreeTcpPort();
    test::ServerProcess first, second;
    ASSERT_TRUE(first.Start(LobbyOptions(redisPort))) << first.log;
    ASSERT_TRUE(second.Start(LobbyOptions(redisPort))) << second.log;
    EXPECT_NE(first.log.find("does not answer"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("running alone"), std::string::npos) << first.log;

    // Clients 0 and 1 on the first server, 2 to 4 on the second (4 only watches its lobby).
    std::vector<LobbyTold> told(5);
    test::NetPeers peers(5, [&](int i) { LobbyListen(told, i); }, 500);
    auto on = [&](int i, auto f) { return peers.on(i, f); };
    ASSERT_TRUE(peers.ConnectAll(
        {first.address(), first.address(), second.address(), second.address(), second.address()}));
    for (int i = 0; i < 5; ++i) on(i, NetClient::JoinLobby);
    RoomOptions open;
    open.lobbyProperties = {"map"};
    open.customProperties = {{"map", std::string("Ice Field")}};
    RoomOptions hidden;
    hidden.isVisible = false;
    hidden.codeProperty = "code";
    on(0, [&] { return NetClient::CreateRoom("open", open); });
    on(1, [&] { return NetClient::CreateRoom("den", hidden); });
    ASSERT_TRUE(peers.until([&] { return on(0, NetClient::inRoom) && on(1, NetClient::inRoom); }));
    const int code = on(1, [] { return std::get<int>(NetClient::roomProperties().at("code")); });
    auto listsOpen = [&](int i) { return on(i, [] { return LobbyListed(NetClient::roomList(), "open") != nullptr; }); };
    peers.until([] { return false; }, 2 * kLobbyHeartbeat);
    EXPECT_FALSE(listsOpen(4)) << "a room of another server was listed without Redis";

    // Redis comes up: within a retry and a heartbeat the second server lists the first's open
    // room and never the hidden one, and entries that are not of this format, version and
    // region are passed over.
    test::RedisProcess redis;
    ASSERT_TRUE(redis.Start(redisPort)) << redis.log;
    RedisClient writer("127.0.0.1", redisPort, 500);
    ASSERT_TRUE(writer.Connect()) << writer.lastError();
    const std::string prefix = RedisLobby::Prefix("6\neu");
    SharedRoom stray;
    stray.info.name = "stray";
    stray.info.maxPlayers = 8;
    // And a room of a server that does not answer.
    const std::string ghost = "127.0.0.1:" + std::to_string(test::RedisProcess::FreeTcpPort());
    SharedRoom ghostRoom;
    ghostRoom.info.name = "ghost";
    ghostRoom.info.maxPlayers = 8;
    std::vector<RedisClient::Reply> replies;
    ASSERT_TRUE(writer.Run({{"SADD", prefix + ":servers", "10.0.0.9:5056", "10.0.0.9:5057", ghost},
                            {"SET", prefix + ":server:" + ghost, RedisLobby::EncodeEntry("6\neu", ghost, {ghostRoom})},
                            {"SET", prefix + ":server:10.0.0.9:5056", "not an entry"},
                            // Written by a game of another version into this version's place.
                            {"SET", prefix + ":server:10.0.0.9:5057", RedisLobby::EncodeEntry("5\neu", "10.0.0.9:5057", {stray})}},
                           replies));
    ASSERT_TRUE(peers.until([&] { return listsOpen(4); }, 1 + 3 * kLobbyHeartbeat)) << second.log;
    EXPECT_EQ(on(4, [] { return NetClient::roomList().size(); }), 2u) << "a hidden or foreign room was listed";
    EXPECT_TRUE(on(4, [] { return LobbyListed(NetClient::roomList(), "ghost") != nullptr; }));
    // Its server does not answer: the join fails and the client is back in its home lobby,
    // with no new connection callbacks.
    on(4, [] { return NetClient::JoinRoom("ghost"); });
    ASSERT_TRUE(peers.until([&] { return told[4].joinFailed != NetFailure::None; }, 4));
    EXPECT_EQ(told[4].joinFailed, NetFailure::GameDoesNotExist);
    ASSERT_TRUE(peers.until([&] { return on(4, NetClient::isConnectedAndReady) && on(4, NetClient::inLobby); }));
    EXPECT_EQ(told[4].connected, 1);

    // Quick play on the second server finds the first's room by its listed map and moves there.
    on(2, [] { return NetClient::JoinRandomRoom({{"map", std::string("Ice Field")}}); });
    ASSERT_TRUE(peers.until([&] { return on(2, NetClient::inRoom) && on(0, NetClient::playerCountInRoom) == 2; }));
    EXPECT_EQ(on(2, NetClient::roomName), "open");
    // The hidden room's code works from the second server too; a code no room has does not.
    on(3, [&] { return NetClient::JoinRoomByCode(code == 999999 ? code - 1 : code + 1); });
    ASSERT_TRUE(peers.until([&] { return told[3].joinFailed != NetFailure::None; }));
    EXPECT_EQ(told[3].joinFailed, NetFailure::GameDoesNotExist);
    on(3, [&] { return NetClient::JoinRoomByCode(code); });
    ASSERT_TRUE(peers.until([&] { return on(3, NetClient::inRoom) && on(1, NetClient::playerCountInRoom) == 2; }));
    EXPECT_EQ(on(3, NetClient::roomName), "den");

    // Redis goes away: the rooms play on, the second server's lobby shows its own rooms only
    // (none), and the first's room comes back when Redis does.
    redis.Kill();
    on(0, [] { return NetClient::SetRoomProperties({{"round", 2}}); });
    ASSERT_TRUE(peers.until([&] {
        const auto& props = on(2, NetClient::roomProperties);
        return props.count("round") && std::get<int>(props.at("round")) == 2;
    }));
    ASSERT_TRUE(peers.until([&] { return !listsOpen(4); }, 1 + 3 * kLobbyHeartbeat));
    ASSERT_TRUE(redis.Start(redisPort)) << redis.log;
    ASSERT_TRUE(peers.until([&] { return listsOpen(4); }, 2 + 3 * kLobbyHeartbeat)) << second.log;
    EXPECT_EQ(first.Stop(), 0);
    EXPECT_EQ(second.Stop(), 0);
    EXPECT_NE(second.log.find("went away"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("is back"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("ignored the entry of 10.0.0.9:5057"), std::string::npos) << second.log;
}

TEST(SharedLobbyE2E, ARedisThatAsksForAPasswordTakesOnlyTheRightOne) {
    const std::string password = "k0rv-lobby-pw";
    test::RedisProcess redis;
    ASSERT_TRUE(redis.Start(0, password)) << redis.log;
    struct Case {
        std::string password;
        bool ok;
        const char* error;
    };
    for (const Case& c : {Case{"", false, "wants a password"}, Case{"wrong", false, "refused the password"},
                          Case{password, true, ""}}) {
        SCOPED_TRACE(c.password);
        RedisClient client("127.0.0.1", redis.port, 500, c.password);
        EXPECT_EQ(client.Connect(), c.ok) << client.lastError();
        EXPECT_NE(client.lastError().find(c.error), std::string::npos) << client.lastError();
        EXPECT_EQ(client.lastError().find(password), std::string::npos);
    }

    // The server takes it from its environment, and neither its output nor its arguments show it.
    test::ServerProcess server;
    server.env = {"KORVANE_REDIS_PASSWORD=" + password};
    ASSERT_TRUE(server.Start(LobbyOptions(redis.port))) << server.log;
    EXPECT_NE(server.log.find("lobby shared through Redis"), std::string::npos) << server.log;
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_EQ(server.log.find(password), std::string::npos) << server.log;
}
