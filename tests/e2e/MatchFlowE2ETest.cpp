// A match from creation to the next map, in one process: a room server and three game worlds
// over the in-memory transport. The host creates a room with a code, a player joins by it, both
// fly the map, the vote picks the next one, the match ends on the server's clock, the room goes
// through the intermission to the voted map, and a late joiner arrives with the scene and what
// the room buffered. Forged calls (a vote for someone else, an end of the match from a player)
// change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/CreateMatchGui.h"
#include "multiplayer/MapVoting.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/NetPeerFixture.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/net/NetView.h"

using plat::NetClient;

namespace {

class MatchFlowE2ETest : public test::NetPeerTest {
protected:
    static std::string Active() {
        plat::Scene* s = plat::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }
    std::string ActiveOn(int p) {
        return On(p, [] { return Active(); });
    }
    MultiplayerSceneManager* Match(int p) {
        return On(p, []() -> MultiplayerSceneManager* { return MultiplayerSceneManager::instance; });
    }
    // Steps until every listed peer shows the scene with its match manager, at most `seconds`.
    bool AllIn(std::initializer_list<int> ps, const std::string& scene, double seconds = 8) {
        for (double t = 0; t < seconds; t += 0.1) {
            bool all = true;
            for (int p : ps) all = all && ActiveOn(p) == scene && Match(p);
            if (all) return true;
            Pump(0.1, 1.0 / 30);
        }
        return false;
    }
    int Ships(int p) {
        return On(p, [] { return int(plat::GameObject::FindGameObjectsWithTag("Player").size()); });
    }
    // Every peer made so far goes online and builds each scene in the frame it loads it (the
    // matches here last seconds of stepped time, and a build sliced by the wall clock takes many
    // more frames on a slow build: under the sanitizers the ice field's used up the whole match).
    // The host opens a room on `map` for `minutes` (a private one only by its code, kept in
    // `code`) and the guest joins it; both are in the match, with a second between its end and
    // the map change, when it returns.
    void OpenRoom(const std::string& map, float minutes = 0.02f, bool isPrivate = false) {
        std::vector<int> peers;
        for (int p = 0; p <= int(others.size()); ++p) peers.push_back(p);
        for (int p : peers) On(p, [] { plat::SceneManager::SetBuildTimeSlice(1e6); });
        for (int p : peers) On(p, [&] { Manager(p)->GoOnline(); });
        Pump(0.3);
        On(host, [&] {
            NetClient::callbacks().createdRoom.AddPermanent([] { CreateMatchGui::LoadCreatedRoomsMap(); });
            return NetClient::CreateRoom("", NetProtocol::RoomOptions(4,
                                                                      {{NetProtocol::kMap, map},
                                                                       {NetProtocol::kTime, minutes},
                                                                       {NetProtocol::kServerStart, NetProtocol::ServerNowMs()}},
                                                                      isPrivate));
        });
        Pump(0.2, 1.0 / 30);
        if (isPrivate) {
            code = On(host, [] { return RoomProps::Int(NetClient::roomProperties(), NetProtocol::kRoomCode); });
            On(guest, [&] { return NetClient::JoinRoomByCode(code); });
        } else {
            const std::string room = On(host, [] { return NetClient::roomName(); });
            On(guest, [&] { return NetClient::JoinRoom(room); });
        }
        ASSERT_TRUE(AllIn({host, guest}, map));
        // A scene setting; ten seconds in the shipped scenes.
        for (int p : {host, guest}) Match(p)->postMatchDelay = 1;
    }

    const int host = 0, guest = AddPeer("Ash");
    int code = 0;
};

TEST_F(MatchFlowE2ETest, CreateJoinByCodeFlyVoteAndGoOnToTheNextMapWithALateJoiner) {
    const int late = AddPeer("Rook");
    // A three-second match on the ice field, private: only its code brings anyone in.
    ASSERT_NO_FATAL_FAILURE(OpenRoom("Ice Field", 0.05f, true));
    for (int p : {host, guest}) EXPECT_TRUE(On(p, [] { return *MultiplayerSceneManager::inMultiplayer; }));
    EXPECT_EQ(Ships(host), 0) << "the scene's own ship is gone: everybody spectates first";

    // The guest launches; its ship shows on the host.
    On(guest, [&] { Match(guest)->DoSpawn(); });
    Pump(0.3, 1.0 / 30);
    EXPECT_EQ(Ships(guest), 1);
    EXPECT_EQ(Ships(host), 1);

    // The guest votes for the station; a vote in the host's name and an end of the match from
    // the guest are refused.
    const int hostActor = On(host, [] { return NetClient::localActorNumber(); });
    On(guest, [&] {
        auto* view = Match(guest)->GetComponent<plat::NetView>();
        Match(guest)->GetComponent<MapVoting>()->Vote("Brinthorn");
        view->RPC("SubmitVote", plat::RpcTarget::MasterClient, {plat::NetValue(hostActor), plat::NetValue(std::string("Asteroids"))});
        view->RPC("SubmitVote", plat::RpcTarget::MasterClient, {plat::NetValue(NetClient::localActorNumber()), plat::NetValue(std::string("Nowhere"))});
        view->RPC("Spectate", plat::RpcTarget::AllBuffered, {});
    });
    Pump(0.3, 1.0 / 30);
    const auto votes = [&](int p) { return Match(p)->GetComponent<MapVoting>()->votesByMap; };
    EXPECT_EQ(votes(host).at("Brinthorn"), 1);
    EXPECT_EQ(votes(host).at("Asteroids"), 0);
    EXPECT_EQ(votes(host).count("Nowhere"), 0u);
    EXPECT_EQ(votes(guest).at("Brinthorn"), 1) << "the master tells the others";
    EXPECT_EQ(Ships(guest), 1) << "a player cannot end the match";
    EXPECT_FALSE(Match(guest)->matchOver);

    // The server's clock ends the match for both: "0:00", the guest's ship gone.
    Pump(3.0, 1.0 / 30);
    EXPECT_TRUE(Match(host)->matchOver);
    EXPECT_TRUE(Match(guest)->matchOver);
    EXPECT_EQ(Ships(guest), 0);

    // A second later the intermission, a second after that the voted map.
    ASSERT_TRUE(AllIn({host, guest}, "Base", 6));
    const auto& props = *On(host, [] { return &NetClient::roomProperties(); });
    EXPECT_EQ(RoomProps::String(props, NetProtocol::kMap), "Brinthorn");
    EXPECT_FALSE(Match(host)->matchOver) << "a new match, a new clock";

    // The host launches, then a third player joins by the code: it gets the scene and the
    // host's ship from what the room buffered.
    On(host, [&] { Match(host)->DoSpawn(); });
    Pump(0.3, 1.0 / 30);
    On(late, [&] { return NetClient::JoinRoomByCode(code); });
    ASSERT_TRUE(AllIn({late}, "Base"));
    Pump(0.3, 1.0 / 30);
    EXPECT_EQ(Ships(late), 1);
    EXPECT_TRUE(On(late, [] { return NetClient::playerCountInRoom() == 3; }));
}

// The master drops out during the intermission: the member who becomes master takes the room
// on to the next map.
TEST_F(MatchFlowE2ETest, WhenTheMasterLeavesDuringTheIntermissionTheNewMasterLoadsTheNextMap) {
    ASSERT_NO_FATAL_FAILURE(OpenRoom("Ice Field"));
    On(guest, [&] { Match(guest)->GetComponent<MapVoting>()->Vote("Asteroids"); });
    for (double t = 0; t < 6 && ActiveOn(guest) != "IntraMP"; t += 1.0 / 30) Pump(1.0 / 30, 1.0 / 30);
    ASSERT_EQ(ActiveOn(guest), "IntraMP");
    net.Sever(links[0], 0, 0);  // the old master is gone before its second in the intermission is up
    for (double t = 0; t < 4 && ActiveOn(guest) != "Few Asteroids"; t += 0.1) Pump(0.1, 1.0 / 30);
    EXPECT_EQ(ActiveOn(guest), "Few Asteroids");
    EXPECT_TRUE(On(guest, [] { return NetClient::isMasterClient(); }));
}

// The two structure maps through a room: one created on the shipyard loads it for both
// players, and the vote can take them on to the satellite.
TEST_F(MatchFlowE2ETest, ARoomOnTheShipyardLoadsItAndTheVoteCanChooseTheSatellite) {
    ASSERT_NO_FATAL_FAILURE(OpenRoom("Shipyard"));
    EXPECT_EQ(On(guest, [] { return int(plat::GameObject::FindGameObjectsWithTag("PlayerSpawn_Multiplayer").size()); }), 8);
    On(guest, [&] { Match(guest)->GetComponent<MapVoting>()->Vote("Satellite"); });
    ASSERT_TRUE(AllIn({host, guest}, "Satellite", 8));
    EXPECT_EQ(RoomProps::String(*On(host, [] { return &NetClient::roomProperties(); }), NetProtocol::kMap), "Satellite");
}

}  // namespace
