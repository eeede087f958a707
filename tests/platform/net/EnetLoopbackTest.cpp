// The room server over real UDP on loopback, run as the server program runs it, while a raw
// socket floods it with empty datagrams: an honest client's pings must still come back.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/net/EnetTransport.h"
#include "platform/net/NetFrame.h"
#include "platform/net/NetMessages.h"
#include "platform/net/RoomServer.h"

using namespace plat;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

struct PingClient : NetTransportHandler {
    bool connected = false;
    std::vector<double> rtts;
    // Zero point for the ping stamps. A ping carries the seconds since t0 and the pong brings them
    // back, so the round trip is the clock read again minus that stamp, with no table of sent
    // pings.
    Clock::time_point t0 = Clock::now();
    void OnConnected(NetPeerId) override { connected = true; }
    void OnDisconnected(NetPeerId, NetDisconnectCause) override { connected = false; }
    void OnReceived(NetPeerId, const uint8_t* data, size_t size, NetChannel) override {
        NetOp op{};
        WireReader r(nullptr, 0);
        PingMsg m;
        // The && order matters: op and r hold nothing useful until Parse returns Ok. Frames other
        // than a whole Pong are passed over, so they never count as round trips.
        if (NetFrame::Parse(data, size, op, r) == NetFrame::Result::Ok && op == NetOp::Pong &&
            ReadWhole(r, m))
            rtts.push_back(Seconds(t0) - m.clientTime);
    }
    template <class M>
    void Send(NetTransport& t, NetOp op, const M& m) {
        std::vector<uint8_t> out;
        NetFrame::Build(out, op, [&](WireWriter& w) { m.Write(w); });
        t.Send(0, out.data(), out.size(), NetChannel::Reliable);
        // The stamp is taken just before the send, so time spent waiting in a queue would be
        // measured as round trip.
        t.Flush();
    }
};

}  // namespace

TEST(EnetLoopback, EmptyDatagramFloodsDoNotStallTheServer) {
    std::string error;
    // Port 0 lets the system pick a free port; port() then tells the client and the flood where to
    // send.
    auto serverEnd = EnetTransport::Listen("127.0.0.1", 0, 32, &error);
    ASSERT_TRUE(serverEnd) << error;
    const uint16_t port = serverEnd->port();
    std::atomic<bool> stop{false};
    // The room server lives and is updated on this thread alone, and serverEnd must outlast it.
    // The atomic stop is what ends the loop.
    std::thread serverThread([&] {
        RoomServer server(*serverEnd);
        auto start = Clock::now();
        while (!stop) {
            server.Update(Seconds(start));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    PingClient client;
    auto link = EnetTransport::Connect("127.0.0.1:" + std::to_string(port), &error);
    ASSERT_TRUE(link) << error;
    for (auto t = Clock::now(); !client.connected && Seconds(t) < 3;) {
        link->Poll(client);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(client.connected);
    client.Send(*link, NetOp::Hello, HelloMsg{"6", "eu", "honest"});

    // The flood: empty datagrams at about 5,000 a second from another socket.
    std::thread flood([&] {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        auto start = Clock::now();
        long sent = 0;
        while (!stop) {
            // Paced by the total owed since the start, not by the sleep, which may overrun: 2 ms
            // after the last pass, 10 datagrams are due and go out together.
            while (sent < long(Seconds(start) * 5000)) {
                sendto(s, "", 0, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
                ++sent;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        close(s);
    });

    int pings = 0;
    auto start = Clock::now();
    // Pings start 0.3 s in and follow every 0.02 s until 3.3 s, about 150 in all.
    double nextPing = 0.3;
    while (Seconds(start) < 3.3) {
        if (Seconds(start) >= nextPing) {
            nextPing += 0.02;
            client.Send(*link, NetOp::Ping, PingMsg{uint32_t(++pings), Seconds(client.t0)});
        }
        link->Poll(client);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    flood.join();
    serverThread.join();

    ASSERT_FALSE(client.rtts.empty());
    std::sort(client.rtts.begin(), client.rtts.end());
    double median = client.rtts[client.rtts.size() / 2];
    // In whole numbers, 150 pings need 135 answers. The slack also covers pongs still on their way
    // when the loop ends.
    EXPECT_GE(int(client.rtts.size()), pings * 9 / 10) << "pings answered of " << pings;
    EXPECT_LT(median, 0.05) << "median round trip, seconds";
}
