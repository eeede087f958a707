// Voice through korvane-server as its own process, three clients over UDP: a tone encoded on one
// client decodes on its teammate as the same tone, the other side hears nothing of it until it
// changes sides.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetPeers.h"
#include "ServerProcess.h"
#include "platform/engine/Essentials.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/NetClient.h"
#include "platform/voice/VoiceDecoder.h"
#include "platform/voice/VoiceEncoder.h"
#include "support/TestWorld.h"

using namespace plat;

TEST(VoiceServerE2E, TeamTalkReachesTheTeammateAsTheSameToneAndTheOtherSideOnlyAfterItSwitches) {
    test::ServerProcess server;
    ASSERT_TRUE(server.Start()) << server.log;

    constexpr int kClients = 3;
    std::vector<std::unique_ptr<VoiceDecoder>> decoders;
    std::vector<std::vector<float>> heard(kClients);
    std::vector<float> frame(VoiceFormat::kFrameSamples);
    test::NetPeers peers(kClients, [&](int i) {
        decoders.push_back(std::make_unique<VoiceDecoder>());
        NetClient::SetNickName("V" + std::to_string(i));
        NetClient::callbacks().voiceReceived.AddPermanent([&, i](const VoiceMsg& m) {
            const int n = decoders[size_t(i)]->Decode(m.packet.data(), m.packet.size(), frame.data());
            heard[size_t(i)].insert(heard[size_t(i)].end(), frame.begin(), frame.begin() + n);
        });
    });
    auto on = [&](int i, auto f) { return peers.on(i, f); };
    auto until = [&](auto cond, double seconds = 5) { return peers.until(cond, seconds); };
    ASSERT_TRUE(peers.ConnectAll({server.address()})) << server.log;
    on(0, [] { return NetClient::CreateRoom("voice", RoomOptions{}); });
    ASSERT_TRUE(until([&] { return on(0, NetClient::inRoom); }));
    for (int i = 1; i < kClients; ++i) on(i, [] { return NetClient::JoinRoom("voice"); });
    ASSERT_TRUE(until([&] { return on(0, NetClient::playerCountInRoom) == kClients; }));
    for (int i = 0; i < kClients; ++i) {
        on(i, [&] { return NetClient::SetLocalPlayerProperties({{"team", i < 2 ? 1 : 2}}); });
    }
    // The talker's view of a member's team, as the server echoed it.
    const int third = on(2, NetClient::localActorNumber);
    auto teamOf = [&](int actor) {
        const NetPlayer* p = on(0, [&] { return NetClient::FindPlayer(actor); });
        auto it = p ? p->customProperties.find("team") : PropertyTable::const_iterator{};
        return p && it != p->customProperties.end() ? std::get<int>(it->second) : 0;
    };
    ASSERT_TRUE(until([&] { return teamOf(third) == 2; }));

    // Client 0 talks to its team for half a second of a 500 Hz tone at a quarter of full scale.
    VoiceEncoder encoder(48000);
    std::vector<int16_t> pcm(VoiceFormat::kFrameSamples);
    std::vector<uint8_t> packet;
    long long index = 0;
    uint32_t seq = 0;
    auto talk = [&](int packets) {
        for (int p = 0; p < packets; ++p) {
            for (int16_t& v : pcm) v = int16_t(std::lround(0.25 * 32767 * std::sin(2 * 3.14159265358979 * 500 * double(index++) / 48000)));
            encoder.Write(pcm.data(), pcm.size());
            while (encoder.ReadPacket(packet)) on(0, [&] { return NetClient::SendVoice(true, seq++, packet.data(), packet.size()); });
            peers.Step(0.02f, 5);
        }
        until([] { return false; }, 0.2);  // what is on its way arrives
    };
    talk(25);
    ASSERT_GE(heard[1].size(), size_t(20 * VoiceFormat::kFrameSamples)) << "the teammate heard too little";
    EXPECT_TRUE(heard[2].empty());
    int crossings = 0;
    double sum = 0;
    const size_t from = heard[1].size() / 4;
    size_t first = 0, last = 0;
    for (size_t k = from + 1; k < heard[1].size(); ++k) {
        sum += double(heard[1][k]) * heard[1][k];
        if (heard[1][k - 1] < 0 && heard[1][k] >= 0) {
            if (!crossings) first = k;
            last = k;
            ++crossings;
        }
    }
    EXPECT_NEAR((crossings - 1) * 48000.0 / double(last - first), 500, 5);
    EXPECT_NEAR(std::sqrt(sum / double(heard[1].size() - from - 1)), 0.25 / std::sqrt(2.0), 0.03);

    // Client 2 joins team 1: it hears the next packets.
    on(2, [] { return NetClient::SetLocalPlayerProperties({{"team", 1}}); });
    ASSERT_TRUE(until([&] { return teamOf(third) == 1; }));
    talk(10);
    EXPECT_GE(heard[2].size(), size_t(8 * VoiceFormat::kFrameSamples));
    EXPECT_EQ(server.Stop(), 0) << server.log;
}
