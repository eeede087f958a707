/*
 * Pins down what peers agree on: connection settings and room options, typed reads of a property
 * table, bot ids, the data a ship is created with, and who may send which remote call. The first
 * four tests work on local tables and seeded random generators, with no room. The last two run on
 * MatchCallsTest, whose constructor opens an offline room before the test body starts, because
 * sending calls and networked objects need one. Refusals are checked twice over, by the returned
 * value and, where it matters, by the log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "multiplayer/BotIds.h"
#include "multiplayer/MatchSceneRules.h"
#include "core/MultiplayerCalls.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "multiplayer/ShipData.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"
#include "support/TestWorld.h"

using plat::NetArray;
using plat::NetValue;

TEST(NetProtocol, ConnectionSettingsAndRoomOptions) {
    const std::pair<const char*, const char*> regions[] = {
        {"US", "us"},    {"Europe", "eu"}, {"Asia", "asia"}, {"Australia", "au"},
        {"Japan", "jp"}, {"EU", ""},       {"", ""}};
    for (auto [setting, code] : regions) EXPECT_EQ(NetProtocol::RegionFor(setting), code) << setting;
    auto s = NetProtocol::Settings("Europe", "host:1");
    EXPECT_EQ(s.appVersion, "6");
    EXPECT_EQ(s.region, "eu");

    plat::Rng rng(3);
    EXPECT_EQ(NetProtocol::NickName("Wren", rng), "Wren");
    for (int i = 0; i < 200; ++i) {
        std::string n = NetProtocol::NickName("", rng);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It comes first because the number is then parsed from position 5, just after
        // "Pilot".
        ASSERT_EQ(n.rfind("Pilot", 0), 0u);
        int num = std::stoi(n.substr(5));
        EXPECT_GE(num, 1);
        EXPECT_LE(num, 9998);
    }

    auto o = NetProtocol::RoomOptions(6, {{NetProtocol::kBots, 4}});
    EXPECT_EQ(o.maxPlayers, 6);
    // Times are in milliseconds: a player's place is kept for 10 s, an empty room for 20 s.
    EXPECT_EQ(o.playerTtlMs, 10000);
    EXPECT_EQ(o.emptyRoomTtlMs, 20000);
    EXPECT_EQ(o.lobbyProperties,
              (std::vector<std::string>{"creator", "roomcode", "mode", "map", "ff", "private", "bots"}));
    // Names and ids are stored in both directions: one key leads from an id to a name, the other
    // from a name to an id. BotIds::IdFor writes both, as the bot id test shows.
    EXPECT_EQ(NetProtocol::BotNameKey(-5), "bot -5");
    EXPECT_EQ(NetProtocol::BotIdKey("Viper"), "bot Viper");
    EXPECT_EQ(NetProtocol::BotTeamKey(-5), "bot -5 team");
}

TEST(NetProtocol, TypedReadsFallBackToTheTypesDefault) {
    // Must exist before the reads, since the test depends on both the lines they log and their
    // silence.
    test::LogCapture log;
    // The stored types matter as much as the values: "starttime" is an int64, "bots" is a string
    // where a number is wanted, and "badteam" is an int that matches no team.
    plat::PropertyTable t{{"mode", 1},
                          {"time", 7.5f},
                          {"starttime", int64_t(99)},
                          {"ff", true},
                          {"map", std::string("Ice")},
                          {"team", 2},
                          {"bots", std::string("four")},
                          {"badteam", 7}};
    EXPECT_EQ(RoomProps::Mode(t, "mode"), Multiplayer::GameModes::TeamDeathmatch);
    EXPECT_EQ(RoomProps::Float(t, "time"), 7.5f);
    EXPECT_EQ(RoomProps::Long(t, "starttime"), 99);
    EXPECT_TRUE(RoomProps::Bool(t, "ff"));
    EXPECT_EQ(RoomProps::String(t, "map"), "Ice");
    EXPECT_EQ(RoomProps::Team(t, "team"), Multiplayer::Team::Red);

    // A missing key yields the default without a log line, so a caller who must tell "absent" from
    // "holds the default" has to ask Has.
    plat::PropertyTable empty;
    EXPECT_EQ(RoomProps::Team(empty, "team"), Multiplayer::Team::None);
    EXPECT_EQ(RoomProps::Mode(empty, "mode"), Multiplayer::GameModes::Deathmatch);
    EXPECT_FALSE(RoomProps::Bool(empty, "ff"));
    EXPECT_FALSE(RoomProps::Has(empty, "starttime"));
    EXPECT_TRUE(log.lines().empty()) << "a missing key is no fault";

    EXPECT_EQ(RoomProps::Int(t, "bots"), 0);
    EXPECT_TRUE(log.Contains("\"bots\" has the wrong type"));
    EXPECT_EQ(RoomProps::Long(t, "mode"), 0) << "an int is not read as a long";
    // The type is right this time, so the value itself is what gets refused: 7 falls back to None
    // and is logged.
    EXPECT_EQ(RoomProps::Team(t, "badteam"), Multiplayer::Team::None);
    EXPECT_TRUE(log.Contains("holds no team"));
}

TEST(NetProtocol, BotIdsAreUniformOverTheirRangeAndANameKeepsItsId) {
    plat::Rng rng(11);
    constexpr int n = 20000;
    // Both start at the wrong end, lo above the negative ids and hi at the lowest one, so that the
    // first draw replaces them.
    int lo = 0, hi = BotIds::kMin;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        int id = BotIds::Draw(rng);
        ASSERT_TRUE(BotIds::IsBotId(id)) << id;
        lo = std::min(lo, id);
        hi = std::max(hi, id);
        sum += id;
    }
    // Converted to double before subtracting, since the difference of two ints this far apart
    // could overflow.
    const double span = double(BotIds::kMax) - BotIds::kMin;
    // With 20000 even draws the expected gap at either end is about span / 20000, so a limit of
    // span / 1000 leaves a factor of twenty.
    EXPECT_LT(lo - double(BotIds::kMin), span * 0.001);
    EXPECT_LT(double(BotIds::kMax) - hi, span * 0.001);
    // The mean of a uniform draw, within five standard errors.
    EXPECT_NEAR(sum / n, (double(BotIds::kMin) + BotIds::kMax) / 2, 5 * span / std::sqrt(12.0 * n));
    EXPECT_FALSE(BotIds::IsBotId(-1));
    EXPECT_FALSE(BotIds::IsBotId(BotIds::kMin - 1));

    plat::PropertyTable room, writes;
    // IdFor reports the entries to be stored in writes. The loop below copies them into room, so
    // that the second call finds Viper already known.
    int viper = BotIds::IdFor(room, "Viper", rng, writes);
    EXPECT_EQ(std::get<std::string>(writes.at("bot " + std::to_string(viper))), "Viper");
    EXPECT_EQ(std::get<int>(writes.at("bot Viper")), viper);
    for (auto& [k, v] : writes) room[k] = v;
    plat::PropertyTable again;
    EXPECT_EQ(BotIds::IdFor(room, "Viper", rng, again), viper);
    EXPECT_TRUE(again.empty()) << "a known name writes nothing";
    EXPECT_NE(BotIds::IdFor(room, "Kestrel", rng, again), viper);
}

TEST(NetProtocol, ShipInstantiationDataIsValidatedOnRead) {
    test::LogCapture log;
    ShipData::Weapons w;
    ASSERT_TRUE(
        ShipData::ReadWeapons(ShipData::PlayerShip(Weapon::Type::Laser, Weapon::Type::SwarmMissile), w));
    EXPECT_EQ(w.primary, Weapon::Type::Laser);
    EXPECT_EQ(w.secondary, Weapon::Type::SwarmMissile);
    std::string name;
    int id = 0;
    EXPECT_FALSE(ShipData::ReadBot(ShipData::PlayerShip(Weapon::Type::Laser, Weapon::Type::None), name, id));
    EXPECT_TRUE(log.lines().empty()) << "a player ship is simply not a bot";

    NetArray bot = ShipData::BotShip(Weapon::Type::FlakGun, "Viper", -42);
    ASSERT_TRUE(ShipData::ReadWeapons(bot, w));
    // BotShip is given just a primary weapon; the secondary is always filled in as
    // ImageRecMissile.
    EXPECT_EQ(w.secondary, Weapon::Type::ImageRecMissile);
    ASSERT_TRUE(ShipData::ReadBot(bot, name, id));
    EXPECT_EQ(name, "Viper");
    EXPECT_EQ(id, -42);

    plat::Rng rng(5);
    for (int i = 0; i < 100; ++i) {
        int p = int(ShipData::DrawBotPrimary(rng));
        EXPECT_TRUE(p == 0 || p == 2 || p == 4 || p == 6) << p;
    }

    // In turn: one value too few, a float where an int belongs, a weapon number that is refused,
    // and a count of three.
    const NetArray badWeapons[] = {{NetValue(1)},
                                   {NetValue(1.0f), NetValue(1)},
                                   {NetValue(11), NetValue(1)},
                                   {NetValue(1), NetValue(1), NetValue(1)}};
    for (const auto& d : badWeapons) EXPECT_FALSE(ShipData::ReadWeapons(d, w));
    // In turn: the id is missing, the name is a number, and the id is positive although bot ids
    // are negative. Unlike a player's ship, each of these is logged.
    const NetArray badBots[] = {{NetValue(0), NetValue(1), NetValue("X")},
                                {NetValue(0), NetValue(1), NetValue(3), NetValue(-5)},
                                {NetValue(0), NetValue(1), NetValue("X"), NetValue(7)}};
    // Drops what the weapon reads may have logged, so that the count of three belongs to the bot
    // rows alone.
    log.Clear();
    for (const auto& d : badBots) EXPECT_FALSE(ShipData::ReadBot(d, name, id));
    EXPECT_EQ(log.Count("instantiation data refused"), 3);
    EXPECT_EQ(name, "Viper") << "a refused read leaves the outputs alone";
}

namespace {

// Offline mode has to be set before the room is created, so that the room opens locally and
// without a server.
class MatchCallsTest : public test::WorldTest {
protected:
    MatchCallsTest() {
        plat::NetClient::SetOfflineMode(true);
        plat::NetClient::CreateRoom("");
    }
};

}  // namespace

TEST_F(MatchCallsTest, TheCallsTheirTargetsAndTheirSenders) {
    using plat::RpcTarget;
    const std::pair<const char*, RpcTarget> targets[] = {
        {"AddKill", RpcTarget::MasterClient},      {"UpdateScore", RpcTarget::Others},
        {"UpdateTeamScore", RpcTarget::Others},    {"PublishScores", RpcTarget::MasterClient},
        {"ReceiveEvent", RpcTarget::AllViaServer}, {"Spectate", RpcTarget::AllBuffered},
        {"SubmitVote", RpcTarget::MasterClient},   {"UpdateVotes", RpcTarget::Others},
        {"ApplyRemoteDamage", RpcTarget::Others},  {"RemoteFire", RpcTarget::Others},
        {"RemoteAddOneMissile", RpcTarget::Player}, {"OnTargetted", RpcTarget::Player},
        {"RemoveRemoteMissile", RpcTarget::Others}, {"RemoteOnHealthPickedUp", RpcTarget::AllViaServer}};
    // The table above has 14 rows, so a call added without a row here fails the test.
    EXPECT_EQ(MultiplayerCalls::All().size(), 14u);
    for (auto [name, target] : targets) {
        ASSERT_NE(MultiplayerCalls::Find(name), nullptr) << name;
        EXPECT_EQ(MultiplayerCalls::Find(name)->target, target) << name;
    }

    EXPECT_FALSE(MultiplayerCalls::Send(nullptr, "Spectate", {}));
    EXPECT_TRUE(log.Contains("\"Spectate\" not sent: the object has no network view"));
    auto* view = plat::GameObject::Create("Scoring")->AddComponent<plat::NetView>();
    // UpdateScore takes three values, as the cases below show, so two are refused. "Teleport" is
    // not a known call.
    EXPECT_FALSE(MultiplayerCalls::Send(view, "UpdateScore", {NetValue(1), NetValue(2)}));
    EXPECT_FALSE(MultiplayerCalls::Send(view, "Teleport", {}));
    EXPECT_TRUE(MultiplayerCalls::Send(view, "UpdateVotes", {NetValue("Ice"), NetValue(2)}));

    // This peer is actor 1 and the master.
    struct Case {
        const char* call;
        int sender;
        NetArray args;
        bool allowed;
    };
    // UpdateScore must come from the master, and PublishScores from anyone but the master. A vote
    // or a kill must name its sender first: actor 2 may send {2, 3} but not {3, 2}. The master may
    // also report for a bot, hence -7 from actor 1. Too few arguments are refused whoever sends
    // them.
    const Case cases[] = {
        {"UpdateScore", 1, {NetValue(3), NetValue(1), NetValue(0)}, true},
        {"UpdateScore", 2, {NetValue(3), NetValue(1), NetValue(0)}, false},
        {"ReceiveEvent", 2, {NetValue(0), NetValue(2), NetValue(3)}, false},
        {"Spectate", 3, {}, false},
        {"PublishScores", 2, {}, true},
        {"RemoteOnHealthPickedUp", 1, {}, true},
        {"RemoteOnHealthPickedUp", 2, {}, false},
        {"PublishScores", 1, {}, false},
        {"SubmitVote", 2, {NetValue(2), NetValue("Ice")}, true},
        {"SubmitVote", 2, {NetValue(3), NetValue("Ice")}, false},
        {"AddKill", 2, {NetValue(2), NetValue(3)}, true},
        {"AddKill", 2, {NetValue(3), NetValue(2)}, false},
        {"AddKill", 1, {NetValue(-7), NetValue(2)}, true},
        {"AddKill", 2, {NetValue(2)}, false},
    };
    for (const auto& c : cases) {
        plat::NetMessageInfo info{c.sender, 0, view};
        EXPECT_EQ(MultiplayerCalls::SenderMayCall(c.call, info, c.args), c.allowed)
            << c.call << " from " << c.sender;
    }
}

TEST_F(MatchCallsTest, OwnShipsGoAtSceneChangesAndTheMasterClearsTheRoom) {
    // Instantiate needs a factory to build objects; this one gives them a bare network view and
    // ignores position and rotation.
    plat::NetClient::SetObjectFactory(
        [](const std::string& n, const plat::Vector3&, const plat::Quaternion&) {
            auto* go = plat::GameObject::Create(n);
            go->AddComponent<plat::NetView>();
            return go;
        });
    plat::GameObject* mine = plat::NetClient::Instantiate("PlayerShip4", {}, plat::Quaternion::identity());
    plat::GameObject* local = plat::GameObject::Create("Local ship");
    plat::GameObject* theirs = plat::NetClient::Instantiate("PlayerShip4", {}, plat::Quaternion::identity());
    // This peer created the ship, so ownership is overwritten to make it pass for actor 2's.
    theirs->GetComponent<plat::NetView>()->owner_ = 2;
    // These references turn false once their object is destroyed, so they can be tested where the
    // raw pointers would dangle.
    plat::Ref<plat::GameObject> a(mine), b(local), c(theirs);
    // The local ship has no network view at all, and still counts as the player's own.
    MatchSceneRules::DestroyOwnShips({mine, local, theirs});
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c) << "another player's ship is theirs to remove";

    plat::GameObject* bot =
        plat::NetClient::InstantiateRoomObject("Gunship_AI", {}, plat::Quaternion::identity());
    plat::Ref<plat::GameObject> d(bot);
    EXPECT_TRUE(MatchSceneRules::ClearRoomForMapChange({bot}));
    Frames(1);
    EXPECT_FALSE(d);
    EXPECT_FALSE(c) << "clearing the room takes every networked object";

    auto p = MatchSceneRules::MapChangeProperties(1700000000, "Ice", true);
    // std::get throws on another type, so this also proves an int64 was stored; RoomProps::Long
    // would not accept an int.
    EXPECT_EQ(std::get<int64_t>(p.at("starttime")), 1700000000);
    EXPECT_EQ(std::get<std::string>(p.at("map")), "Ice");
    EXPECT_EQ(std::get<float>(p.at("time")), 10.0f);
    // Without the flag the key is left out altogether, not set to zero.
    EXPECT_FALSE(MatchSceneRules::MapChangeProperties(1, "Ice", false).count("time"));
    EXPECT_TRUE(MatchSceneRules::IsBotRoom({{"botname", std::string("Viper")}}));
}
