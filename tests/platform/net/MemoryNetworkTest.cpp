/*
 * Checks the in-memory network with one-byte messages whose value tells which send they were. Time
 * there moves by Advance, and a Poll then hands what has come due to a Recorder, so the tests
 * place their checks just before and just after a delay. They cover order, loss, an abrupt cut, a
 * clean close and a connect with no listener.
 */
#include <gtest/gtest.h>

#include "platform/net/MemoryNetwork.h"
#include "platform/net/MemoryTransport.h"

using namespace plat;

namespace {

struct Recorder : NetTransportHandler {
    void OnConnected(NetPeerId p) override { events.push_back("connect " + std::to_string(p)); }
    void OnDisconnected(NetPeerId, NetDisconnectCause c) override {
        events.push_back(std::string("disconnect ") + NetDisconnectCauseName(c));
    }
    // Keeps the first byte alone, so a message must hold at least one.
    void OnReceived(NetPeerId, const uint8_t* d, size_t, NetChannel ch) override {
        (ch == NetChannel::Reliable ? reliable : unreliable).push_back(d[0]);
    }
    std::vector<std::string> events;
    std::vector<int> reliable, unreliable;
};

}  // namespace

TEST(MemoryNetwork, ReliableStaysInOrderWhileUnreliableIsLateLostAndReordered) {
    MemoryNetwork net(7);
    auto server = net.Listen();
    auto client = net.Connect();
    net.SetConditions(client.get(), {0.02, 0.05, 0.3f});
    Recorder s, c;
    for (int i = 0; i < 100; ++i) {
        uint8_t b = uint8_t(i);
        client->Send(0, &b, 1, NetChannel::Reliable);
        client->Send(0, &b, 1, NetChannel::Unreliable);
    }
    net.Advance(0.019);
    server->Poll(s);
    EXPECT_TRUE(s.reliable.empty()) << "nothing before the latency";
    net.Advance(1);
    server->Poll(s);
    client->Poll(c);
    ASSERT_EQ(s.reliable.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(s.reliable[size_t(i)], i);
    // Loose bounds: of 100 sent, 51 to 89 may arrive.
    EXPECT_LT(s.unreliable.size(), 90u) << "some are lost";
    EXPECT_GT(s.unreliable.size(), 50u);
    EXPECT_FALSE(std::is_sorted(s.unreliable.begin(), s.unreliable.end())) << "some are reordered";
    // Peer numbers belong to each end: the server calls this client 1, while the client calls the
    // server 0, which is why it sends to 0.
    EXPECT_EQ(s.events, std::vector<std::string>{"connect 1"});
    EXPECT_EQ(c.events, std::vector<std::string>{"connect 0"});

    // An abrupt drop: no goodbye, both sides hear a timeout once the notice delay passes.
    uint8_t b = 1;
    // No time passes between this send and the cut, so the byte is still in flight and the count
    // must stay at 100.
    client->Send(0, &b, 1, NetChannel::Reliable);
    net.Sever(client.get(), 0.5);
    // 0.4 s is short of the 0.5 s notice, so the server still has its connect event alone; another
    // 0.2 s makes 0.6 and passes it.
    net.Advance(0.4);
    server->Poll(s);
    EXPECT_EQ(s.events.size(), 1u);
    net.Advance(0.2);
    server->Poll(s);
    client->Poll(c);
    EXPECT_EQ(s.events.back(), "disconnect timeout");
    EXPECT_EQ(c.events.back(), "disconnect timeout");
    EXPECT_EQ(s.reliable.size(), 100u) << "what was in flight is gone";
}

TEST(MemoryNetwork, AClosedLinkDeliversWhatWasSentThenTheGoodbye) {
    MemoryNetwork net;
    auto server = net.Listen();
    auto client = net.Connect();
    Recorder s, c;
    uint8_t b = 5;
    client->Send(0, &b, 1, NetChannel::Reliable);
    client->Disconnect(0);
    net.Advance(0.1);
    server->Poll(s);
    client->Poll(c);
    EXPECT_EQ(s.reliable, std::vector<int>{5});
    EXPECT_EQ(s.events.back(), "disconnect closed by the other side");
    EXPECT_EQ(c.events.back(), "disconnect closed here");

    // Nobody listening: the connect fails.
    MemoryNetwork empty;
    auto lone = empty.Connect();
    Recorder l;
    empty.Advance(0.1);
    lone->Poll(l);
    EXPECT_EQ(l.events, std::vector<std::string>{"disconnect connect failed"});
}
