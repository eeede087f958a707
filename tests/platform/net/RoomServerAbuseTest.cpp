// The room server against peers that mean harm: guessed rejoins, floods, churn, silence and
// forged log lines. Raw peers speak the wire format by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "RawPeer.h"
#include "platform/math/Rng.h"
#include "platform/net/RoomServer.h"
#include "support/TestWorld.h"

using namespace plat;
using test::RawPeer;

namespace {

// Puts one server and a set of raw peers on a network whose clock moves only in `Pump`. Messages
// sent between two pumps are sent at the same instant, which is how the tests below build their
// floods.
class RoomServerAbuseTest : public ::testing::Test {
protected:
    RoomServerAbuseTest() : serverEnd(net.Listen()), server(*serverEnd) {}

    // Each 10 ms round moves the clock, lets the server work and then polls the peers, so answers
    // are picked up after the server has run. The default of 0.1 s gives about ten rounds for a
    // request and its answer.
    void Pump(double seconds = 0.1) {
        for (double t = 0; t < seconds; t += 0.01) {
            net.Advance(0.01);
            server.Update(net.now());
            for (auto* p : peers) p->Poll();
        }
    }
    // Connects without sending Hello. The peer is held by pointer, so the returned reference stays
    // valid when `owned` grows.
    RawPeer& Silent() {
        owned.push_back(std::make_unique<RawPeer>(net));
        peers.push_back(owned.back().get());
        return *owned.back();
    }
    // Hello is only queued here; the server sees it during the next `Pump`. "6" and "eu" have to
    // agree with the arguments the tests pass to `memberCount` and `bufferedCount`.
    RawPeer& Peer(const std::string& nick) {
        RawPeer& p = Silent();
        p.Send(NetOp::Hello, HelloMsg{"6", "eu", nick});
        return p;
    }
    // With the default `ttlMs` a member's seat outlasts its link by 10 s, and with 0 it is given
    // up at once. A room left empty stays for 60 s, longer than the tests here run.
    CreateRoomMsg Room(const std::string& name, int ttlMs = 10000) {
        CreateRoomMsg m{name, {}};
        m.options.playerTtlMs = ttlMs;
        m.options.emptyRoomTtlMs = 60000;
        return m;
    }

    test::LogCapture log;
    // The order of these members matters: `serverEnd` comes from `net` and `server` is built on
    // `*serverEnd`. Destruction runs the other way, so the peers and their links go before the
    // network.
    MemoryNetwork net;
    std::unique_ptr<NetTransport> serverEnd;
    RoomServer server;
    std::vector<std::unique_ptr<RawPeer>> owned;
    // The peers that `Pump` polls. It is kept apart from `owned` so that a test can stop a peer
    // from reading without closing its link.
    std::vector<RawPeer*> peers;
};

}  // namespace

TEST(RejoinTokenTest, FreshTokensDifferAndOnlyTheSameTokenMatches) {
    RejoinToken a = RejoinToken::Generate(), b = RejoinToken::Generate();
    EXPECT_FALSE(a.empty());
    EXPECT_FALSE(a.Matches(b));
    EXPECT_TRUE(a.Matches(a));
    RejoinToken c = a;
    // Flips a single bit, so a token that is almost right has to fail as well.
    c.bytes[15] ^= 1;
    EXPECT_FALSE(a.Matches(c));
    // Being equal is not enough: two empty tokens do not match, so an unset token gives no claim
    // to a seat.
    EXPECT_FALSE(RejoinToken{}.Matches(RejoinToken{}));
}

TEST_F(RoomServerAbuseTest, ASeatCannotBeTakenWithAGuessedToken) {
    RawPeer& victim = Peer("V");
    victim.Send(NetOp::CreateRoom, Room("r"));
    Pump();
    ASSERT_EQ(victim.Count(NetOp::JoinedRoom), 1);
    RejoinTokenMsg real;
    ASSERT_TRUE(victim.Last(NetOp::RejoinToken, real));

    // The generator a server of the first wire form drew tokens from, replayed.
    RawPeer& replay = Peer("A");
    Rng guess(0x5eed);
    // Claims seat 1 through the JoinRoom message with a 64-bit number. The answer has to be
    // RejoinRefused, not entry as a new member.
    replay.Send(NetOp::JoinRoom, JoinRoomMsg{"r", true, 1, guess.NextU64() | 1});
    Pump();
    EXPECT_EQ(replay.Count(NetOp::JoinedRoom), 0);
    OpFailedMsg failed;
    ASSERT_TRUE(replay.Last(NetOp::OpFailed, failed));
    EXPECT_EQ(failed.cause, NetFailure::RejoinRefused);

    // Guessing the long token: the guesser is cut off after a few tries, the seat stays.
    RawPeer& guesser = Peer("G");
    for (int i = 0; i < 10; ++i) {
        RejoinMsg m{"r", 1, RejoinToken::Generate()};
        guesser.Send(NetOp::Rejoin, m);
    }
    Pump();
    EXPECT_TRUE(guesser.closed);
    EXPECT_EQ(guesser.Count(NetOp::JoinedRoom), 0);
    // Of the ten guesses, those past the limit get no answer because the link is closed by then.
    EXPECT_LE(guesser.Count(NetOp::OpFailed), server.limits().rejoinFailuresPerPeer);
    EXPECT_FALSE(victim.closed);
    EXPECT_EQ(server.memberCount("6", "eu", "r"), 1);
}

TEST_F(RoomServerAbuseTest, TheRightTokenTakesTheSeatBackAfterALockRunsOut) {
    RawPeer& victim = Peer("V");
    victim.Send(NetOp::CreateRoom, Room("r"));
    Pump();
    RejoinTokenMsg real;
    ASSERT_TRUE(victim.Last(NetOp::RejoinToken, real));
    // Twenty wrong guesses are spread over ten peers, two each, so the lock has to come from
    // failures added up across links and not from one peer's own count.
    for (int g = 0; g < 10; ++g) {
        RawPeer& p = Peer("G" + std::to_string(g));
        for (int i = 0; i < 2; ++i) p.Send(NetOp::Rejoin, RejoinMsg{"r", 1, RejoinToken::Generate()});
    }
    Pump();
    // The member's link is still up; a rejoin over a new one replaces it.
    RawPeer& back = Peer("V");
    Pump();
    // Even the right token is refused while the lock holds. After `rejoinWindow` has passed, the
    // same token works from another link and gives back actor 1.
    back.Send(NetOp::Rejoin, RejoinMsg{"r", 1, real.token});
    Pump();
    EXPECT_EQ(back.Count(NetOp::JoinedRoom), 0);
    Pump(server.limits().rejoinWindow);
    RawPeer& later = Peer("V");
    Pump();
    later.Send(NetOp::Rejoin, RejoinMsg{"r", 1, real.token});
    Pump();
    JoinedRoomMsg joined;
    ASSERT_TRUE(later.Last(NetOp::JoinedRoom, joined));
    EXPECT_EQ(joined.actor, 1);
    RejoinTokenMsg fresh;
    ASSERT_TRUE(later.Last(NetOp::RejoinToken, fresh));
    EXPECT_FALSE(fresh.token.Matches(real.token)) << "each entry draws a new token";
}

TEST_F(RoomServerAbuseTest, LobbyRequestsAreCoalescedIntoOneListPerPeer) {
    RawPeer& a = Peer("A");
    a.Send(NetOp::CreateRoom, Room("r"));
    RawPeer& lobby = Peer("L");
    Pump();
    // 2000 requests with no `Pump` between them have to give one list. The extra second afterwards
    // shows that further lists were not merely postponed.
    for (int i = 0; i < 2000; ++i) lobby.Send(NetOp::JoinLobby, EmptyMsg{});
    Pump(0.05);
    EXPECT_EQ(lobby.Count(NetOp::RoomList), 1);
    Pump(1);
    EXPECT_EQ(lobby.Count(NetOp::RoomList), 1) << "nothing changed: no further list";
}

TEST_F(RoomServerAbuseTest, BufferedCallsAndObjectsStayWithinTheMemoryBudget) {
    RawPeer& a = Peer("A");
    a.Send(NetOp::CreateRoom, Room("r"));
    Pump();
    RpcMsg call;
    call.viewId = 1;
    call.target = RpcTarget::AllBuffered;
    call.method = "Big";
    // Each payload is 30000 bytes, so the 20 calls offer 600000 bytes and the 20 objects below as
    // many again.
    call.args.push_back(NetValue(std::string(30000, 'x')));
    for (int i = 0; i < 20; ++i) a.Send(NetOp::Rpc, call);
    // Room objects the master leaves behind are the room's: they count against the room.
    InstantiateMsg obj;
    obj.roomObject = true;
    obj.templateName = "Junk";
    obj.data.push_back(NetValue(std::string(30000, 'y')));
    for (int i = 0; i < 20; ++i) {
        obj.viewId = RoomServer::kRoomObjectMin + i;
        a.Send(NetOp::Instantiate, obj);
    }
    Pump();
    // Counts payload alone, so it is a lower bound on what is stored; `bufferedBytes` is the
    // server's own figure. The OverBudget check then shows that the limit was really reached.
    const size_t bytes = server.bufferedCount("6", "eu", "r") * 30000;
    EXPECT_LE(bytes, server.limits().maxRoomBufferBytes);
    EXPECT_LE(server.bufferedBytes(), server.limits().maxRoomBufferBytes);
    EXPECT_GT(server.refusals(NetRefusal::OverBudget), 0);
    EXPECT_GT(server.bufferedCount("6", "eu", "r"), 8u) << "what fits is still buffered";
    EXPECT_FALSE(a.closed);
}

TEST_F(RoomServerAbuseTest, PropertySizesAndTotalsAreBounded) {
    RawPeer& a = Peer("A");
    a.Send(NetOp::CreateRoom, Room("r"));
    Pump();
    const auto& lim = server.limits();
    struct Case {
        const char* what;
        PropertyTable table;
        bool accepted;
    };
    std::vector<Case> cases = {
        {"one small property", {{"k", std::string(100, 'a')}}, true},
        {"one property past its bound", {{"k", std::string(lim.maxPropertyBytes, 'a')}}, false},
        {"a table past its bound", {}, false},
    };
    // Dividing rounds down, so the 2 extra entries take the sum past the bound: with a bound of
    // 10000 it would be 3 + 2 = 5 entries, or 15000 bytes.
    for (int i = 0; i < int(lim.maxTableBytes / 3000) + 2; ++i)
        cases[2].table["p" + std::to_string(i)] = std::string(3000, 'b');
    for (const auto& c : cases) {
        // The cases share one room and one peer, so the difference in the count tells whether this
        // case's write went through.
        int before = a.Count(NetOp::PropertiesChanged);
        a.Send(NetOp::SetProperties, SetPropertiesMsg{0, 1, c.table});
        Pump();
        EXPECT_EQ(a.Count(NetOp::PropertiesChanged) - before, c.accepted ? 1 : 0) << c.what;
    }
    // Creating a room with too much is refused the same way.
    RawPeer& b = Peer("B");
    CreateRoomMsg big = Room("big");
    big.options.customProperties = cases[2].table;
    b.Send(NetOp::CreateRoom, big);
    Pump();
    EXPECT_EQ(b.Count(NetOp::JoinedRoom), 0);
    // -1 means that there is no such room, so the refused request left nothing behind.
    EXPECT_EQ(server.memberCount("6", "eu", "big"), -1);
}

TEST_F(RoomServerAbuseTest, JoinAndLeaveChurnCannotUseARoomUp) {
    RawPeer& host = Peer("H");
    host.Send(NetOp::CreateRoom, Room("r", 0));
    RawPeer& churn = Peer("C");
    Pump();
    // 42 batches of 500 make 21000 joins. If a join used up an actor number for good, that many
    // would be gone; the last joiner must still get one between 2 and `kMaxActor`.
    for (int batch = 0; batch < 42; ++batch) {
        for (int i = 0; i < 500; ++i) {
            churn.Send(NetOp::JoinRoom, JoinRoomMsg{"r"});
            churn.Send(NetOp::LeaveRoom, EmptyMsg{});
        }
        Pump(0.02);
        churn.received.clear();
    }
    RawPeer& late = Peer("L");
    Pump();
    late.Send(NetOp::JoinRoom, JoinRoomMsg{"r"});
    Pump();
    JoinedRoomMsg joined;
    ASSERT_TRUE(late.Last(NetOp::JoinedRoom, joined)) << "the room still takes members";
    EXPECT_GE(joined.actor, 1);
    EXPECT_LE(joined.actor, RoomServer::kMaxActor);
    EXPECT_NE(joined.actor, 1) << "the host's number stays the host's";
}

TEST_F(RoomServerAbuseTest, OnePeerCannotHoldEveryRoom) {
    RawPeer& hog = Peer("H");
    Pump();
    // Each request without a name makes a new room, and a room stays for a while after its creator
    // leaves. The abandoned rooms therefore still count against this peer, and the 20 attempts
    // stop at `maxRoomsPerPeer`, leaving room for the other peer.
    for (int i = 0; i < 20; ++i) {
        hog.Send(NetOp::CreateRoom, Room(""));
        hog.Send(NetOp::LeaveRoom, EmptyMsg{});
    }
    Pump();
    EXPECT_EQ(server.roomCount(), server.limits().maxRoomsPerPeer);
    RawPeer& other = Peer("O");
    Pump();
    other.Send(NetOp::CreateRoom, Room("mine"));
    Pump();
    EXPECT_EQ(other.Count(NetOp::JoinedRoom), 1);
}

TEST_F(RoomServerAbuseTest, ALinkThatNeverSaysHelloIsClosed) {
    RawPeer& quiet = Silent();
    RawPeer& polite = Peer("P");
    // Half a second past the deadline. Hello alone is enough to stay: the polite peer has not
    // asked for a room.
    Pump(server.limits().helloDeadline + 0.5);
    EXPECT_TRUE(quiet.closed);
    EXPECT_FALSE(polite.closed);
    EXPECT_EQ(server.peerCount(), 1);
}

TEST_F(RoomServerAbuseTest, RepeatedRefusalsDisconnectAndTheLogStaysWithinItsBudget) {
    RawPeer& host = Peer("H");
    host.Send(NetOp::CreateRoom, Room("r"));
    RawPeer& pest = Peer("P");
    Pump();
    pest.Send(NetOp::JoinRoom, JoinRoomMsg{"r"});
    Pump();
    log.Clear();
    // Master-only requests from a member that is not: well formed, so never garbage.
    for (int i = 0; i < 5000; ++i) pest.Send(NetOp::LoadLevel, LoadLevelMsg{0, "Arena"});
    Pump();
    EXPECT_TRUE(pest.closed);
    EXPECT_FALSE(host.closed);
    // Far fewer than 5000 refusals are counted, because the rest of the flood is not handled once
    // the link is closed.
    EXPECT_LE(server.refusals(NetRefusal::NotMaster), server.limits().refusalLimit);
    EXPECT_LE(log.Count("RoomServer:"), server.limits().logLinesPerSecond + 1);

    // A burst of refusals from many peers is held to the budget, and the rest counted.
    log.Clear();
    // 40 peers with 10 requests each make 400 refusals. They are in no room, so the load request
    // is refused, and spreading them tests the log budget shared by the peers.
    for (int g = 0; g < 40; ++g) {
        RawPeer& p = Peer("G" + std::to_string(g));
        for (int i = 0; i < 10; ++i) p.Send(NetOp::LoadLevel, LoadLevelMsg{0, "x"});
    }
    Pump(0.05);
    EXPECT_LE(log.Count("RoomServer:"), server.limits().logLinesPerSecond + 1);
    EXPECT_GT(server.suppressedLogLines(), 0);
    // Runs past the one-second span of the log budget, after which the number of lines held back
    // is itself logged.
    Pump(1.1);
    EXPECT_TRUE(log.Contains("lines about peers not logged"));
}

TEST_F(RoomServerAbuseTest, NamesFromClientsCannotForgeLogLines) {
    // Printed raw, the text after the line break would look like an entry of the server's own. The
    // break has to appear as the four characters \x0a instead, which keeps the whole name on one
    // line.
    RawPeer& a = Peer("evil\nRoomServer: peer 1 \"admin\" connected\x1b[2J");
    a.Send(NetOp::CreateRoom, Room("room\r\n\x1b]0;x\x07"));
    Pump();
    ASSERT_EQ(a.Count(NetOp::JoinedRoom), 1);
    bool sawName = false;
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.message.find_first_of("\n\r\x1b\x07"), std::string::npos) << line.message;
        sawName |= line.message.find("evil\\x0aRoomServer") != std::string::npos;
    }
    EXPECT_TRUE(sawName);
    EXPECT_TRUE(log.Contains("room\\x0d\\x0a\\x1b]0;x\\x07"));
}

TEST_F(RoomServerAbuseTest, AMemberThatStopsReadingIsDroppedBeforeItsQueuePassesTheBudget) {
    RawPeer& host = Peer("H");
    // With no time to live, a dropped member leaves the count at once, which is what lets the
    // check below go from 2 to 1.
    host.Send(NetOp::CreateRoom, Room("r", 0));
    RawPeer& slow = Peer("S");
    Pump();
    slow.Send(NetOp::JoinRoom, JoinRoomMsg{"r"});
    Pump();
    ASSERT_EQ(server.memberCount("6", "eu", "r"), 2);
    // Removes the peer from polling but not from `owned`, so its link stays open while its queue
    // fills up.
    std::erase(peers, &slow);  // reads nothing from now on
    RpcMsg call;
    call.viewId = 1;
    call.target = RpcTarget::Others;
    call.method = "Big";
    call.args.push_back(NetValue(std::string(30000, 'x')));
    // 60 calls of 30000 bytes are 1.8 MB for the one member that does not read. `Others` leaves
    // the host out, so its own queue does not grow with them.
    for (int i = 0; i < 60; ++i) host.Send(NetOp::Rpc, call);
    Pump();
    EXPECT_EQ(server.memberCount("6", "eu", "r"), 1);
    EXPECT_FALSE(host.closed);
    EXPECT_GT(server.droppedSends(), 0);
    EXPECT_LE(net.queuedToClient(net.peerOf(slow.link.get())), server.limits().maxQueuedBytesPerPeer);
}
