/*
 * Checks which peers the server passes a voice packet on to. A listener on each peer stores what
 * arrives in `heard`, and `Heard` looks up who got a given sequence number, so a packet needs a
 * number of its own within a test. `Listen` has to come before the first packet, and a `Pump`
 * between `SetTeam` and the talk that depends on it, because the server routes by the team it
 * knows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetRoomFixture.h"

namespace test {
namespace {

class NetVoiceRelayTest : public NetRoomTest {
protected:
    struct Got {
        int sender, group;
        uint32_t sequence;
        std::string packet;
    };
    void Listen() {
        for (int i = 0; i < kPeers; ++i) {
            On(i, [&] {
                // `i` is captured by value because this listener outlives the loop.
                plat::NetClient::callbacks().voiceReceived.AddPermanent([this, i](const plat::VoiceMsg& m) {
                    heard[size_t(i)].push_back(
                        {m.sender, m.group, m.sequence, std::string(m.packet.begin(), m.packet.end())});
                });
            });
        }
    }
    void SetTeam(int i, int team) {
        On(i, [&] { return plat::NetClient::SetLocalPlayerProperties({{"team", team}}); });
    }
    void Say(int i, bool toTeam, uint32_t seq) {
        const std::string word = "pkt" + std::to_string(seq);
        ASSERT_TRUE(On(i, [&] {
            return plat::NetClient::SendVoice(toTeam, seq, reinterpret_cast<const uint8_t*>(word.data()), word.size());
        }));
    }
    int Actor(int i) {
        return On(i, [] { return plat::NetClient::localActorNumber(); });
    }
    // Who heard packet `seq`, as peer indices.
    std::vector<int> Heard(uint32_t seq) {
        std::vector<int> who;
        for (int i = 0; i < kPeers; ++i) {
            for (const Got& g : heard[size_t(i)]) {
                if (g.sequence == seq) who.push_back(i);
            }
        }
        return who;
    }
    std::vector<Got> heard[kPeers];
};

TEST_F(NetVoiceRelayTest, TeamTalkReachesTheSendersTeamAsTheServerKnowsItAlsoAfterASwitch) {
    MeetInRoom();
    Listen();
    SetTeam(0, 1);
    SetTeam(1, 1);
    SetTeam(2, 2);
    Pump();

    Say(0, false, 1);  // to everyone
    Say(0, true, 2);   // to team 1
    Say(2, true, 3);   // alone on team 2
    Pump();
    EXPECT_EQ(Heard(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(Heard(2), (std::vector<int>{1}));
    EXPECT_TRUE(Heard(3).empty());
    ASSERT_FALSE(heard[1].empty());
    const Got& first = heard[1].front();
    EXPECT_EQ(first.sender, Actor(0));
    EXPECT_EQ(first.group, 0);
    EXPECT_EQ(first.packet, "pkt1");
    EXPECT_EQ(heard[1].back().group, 1);

    // Peer 1 goes over to team 2: from then on it hears team 2 and no longer team 1.
    SetTeam(1, 2);
    Pump();
    Say(0, true, 4);
    Say(2, true, 5);
    Pump();
    EXPECT_TRUE(Heard(4).empty());
    EXPECT_EQ(Heard(5), (std::vector<int>{1}));
    EXPECT_EQ(heard[1].back().group, 2);
    // Counts packets the server accepted, not deliveries: 3 and 4 reached nobody and still count,
    // while the other three made four deliveries.
    EXPECT_EQ(server.voiceRelayed(), 5);
    EXPECT_EQ(server.totalRefusals(), 0);
}

TEST_F(NetVoiceRelayTest, TeamTalkWithoutATeamAndAFloodAreDroppedNotRelayed) {
    MeetInRoom();
    Listen();
    Say(0, true, 1);  // no team chosen yet
    Pump();
    EXPECT_TRUE(Heard(1).empty());
    EXPECT_EQ(server.voiceDropped(), 1);

    // A hundred packets at once: the burst goes through, the rest is dropped.
    for (uint32_t s = 100; s < 200; ++s) Say(0, false, s);
    Pump();
    const long long relayed = server.voiceRelayed();
    EXPECT_EQ(relayed, 25);
    EXPECT_EQ(server.voiceDropped(), 1 + 75);
    EXPECT_EQ(heard[1].size(), size_t(relayed));
    // An empty packet is turned down by the client's own `SendVoice`.
    EXPECT_FALSE(On(0, [] { return plat::NetClient::SendVoice(false, 1, nullptr, 0); }));
}

}  // namespace
}  // namespace test
