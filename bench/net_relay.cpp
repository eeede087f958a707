// A full room relayed by the room server: 16 members, each streaming its ship 20 times a second
// and sending a call with each update. Runs over the in-memory transport and over ENet on
// loopback; reports relayed messages per second, heap allocations (operator new) per relayed
// message once warm, ENet's own allocations (its malloc) per relayed message apart, and, over
// ENet, the relay's own cost on a round trip: a ping through the loaded room server against a
// bare ENet echo, measured alternately in the same run, each waiting loop polling the same
// hosts (the room's and the echo's), so the difference is the server's handling alone. Rates
// are given per second of wall time and per second of this thread's CPU time.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "ThreadCpu.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/MemoryNetwork.h"
#include "platform/net/MemoryTransport.h"
#include "platform/net/NetFrame.h"
#include "platform/net/NetMessages.h"
#include "platform/net/RoomServer.h"

namespace {

using namespace plat;
using Clock = std::chrono::steady_clock;

constexpr int kMembers = 16;

// ENet allocates with malloc, which the operator-new counter does not see: count it apart. Set
// before any ENet call (at static initialisation), so every ENet block goes through it.
std::atomic<long long> enetMallocs{0};
// ENet takes a malloc only together with a matching free, so both are set. The counter is declared
// above this constant and so is ready before the first counted block. The result is kept, and
// reported as enet_counted, to show whether ENet accepted the callbacks.
const bool enetCounted = [] {
    ENetCallbacks callbacks{};
    callbacks.malloc = [](size_t n) -> void* {
        enetMallocs.fetch_add(1, std::memory_order_relaxed);
        return std::malloc(n);
    };
    callbacks.free = [](void* p) { std::free(p); };
    return enet_initialize_with_callbacks(ENET_VERSION, &callbacks) == 0;
}();

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Returns a new vector on each call, which allocates, so it serves setup messages and frames that
// are built once. Tick, which runs while allocations are counted, calls NetFrame::Build on a kept
// buffer instead.
template <class M>
std::vector<uint8_t> Frame(NetOp op, const M& m) {
    std::vector<uint8_t> out;
    NetFrame::Build(out, op, [&](WireWriter& w) { m.Write(w); });
    return out;
}

// One room member speaking the wire format directly, with its messages built once.
struct Member : NetTransportHandler {
    // The link and the index must be set before the first Poll, since OnConnected sends through
    // the one and names the member from the other: index 3 says hello as "M3".
    std::unique_ptr<NetTransport> link;
    int index = 0;
    bool connected = false, joined = false;
    // Counts the Stream and Rpc frames that arrive here, so one message sent to fifteen others
    // adds fifteen to the room's total.
    long long relayed = 0;
    // Grows and is not reset; a waiting ping compares it with the value it had before sending.
    uint32_t pongs = 0;
    std::vector<uint8_t> stream, call;
    StreamMsg streamMsg;

    // Needs the actor number, so it runs when JoinedRoom arrives. The view id is set first because
    // the call copies it and the ship announced afterwards uses it too, which ties the three
    // messages to one view.
    void Build(int actor) {
        streamMsg.viewId = actor * RoomServer::kViewsPerActor + 1;
        streamMsg.values = {NetValue(Vector3{1, 2, 3}),
                            NetValue(Quaternion{0, 0, 0, 1}),
                            NetValue(0.5f),
                            NetValue(0.25f),
                            NetValue(-0.1f),
                            NetValue(1.0f)};
        RpcMsg r;
        r.viewId = streamMsg.viewId;
        r.target = RpcTarget::Others;
        r.method = "RemoteFire";
        r.args = {NetValue(Vector3{1, 0, 0}), NetValue(Quaternion{0, 0, 0, 1}), NetValue(3)};
        call = Frame(NetOp::Rpc, r);
    }
    // Needs Build to have run, as the call is empty before that. The stream is encoded again on
    // each tick because its sequence number changes, while the call's bytes stay the same and are
    // sent as they are.
    void Tick() {
        ++streamMsg.sequence;
        NetFrame::Build(stream, NetOp::Stream, [&](WireWriter& w) { streamMsg.Write(w); });
        link->Send(0, stream.data(), stream.size(), NetChannel::Unreliable);
        link->Send(0, call.data(), call.size(), NetChannel::Reliable);
    }
    void OnConnected(NetPeerId) override {
        connected = true;
        auto hello = Frame(NetOp::Hello, HelloMsg{"6", "eu", "M" + std::to_string(index)});
        link->Send(0, hello.data(), hello.size(), NetChannel::Reliable);
    }
    void OnDisconnected(NetPeerId, NetDisconnectCause) override { connected = false; }
    void OnReceived(NetPeerId, const uint8_t* d, size_t n, NetChannel) override {
        // The op is the second byte, so the length is checked before it is read. For the counted
        // messages that byte is enough, which keeps decoding out of the measured receive path.
        if (n < NetFrame::kHeaderBytes) return;
        NetOp op = NetOp(d[1]);
        if (op == NetOp::Stream || op == NetOp::Rpc) ++relayed;
        if (op == NetOp::Pong) ++pongs;
        if (op == NetOp::JoinedRoom) {
            joined = true;
            JoinedRoomMsg j;
            NetOp o{};
            WireReader r(nullptr, 0);
            // Parse checks the frame and hands its payload to r, from which ReadWhole fills the
            // message. Build must come before the ship is announced, because it sets the view id
            // the ship is given.
            if (NetFrame::Parse(d, n, o, r) == NetFrame::Result::Ok && ReadWhole(r, j)) {
                Build(j.actor);
                InstantiateMsg ship;
                ship.viewId = streamMsg.viewId;
                ship.templateName = "PlayerShip4";
                auto f = Frame(NetOp::Instantiate, ship);
                link->Send(0, f.data(), f.size(), NetChannel::Reliable);
            }
        }
    }
};

// Holds the members by pointer, so a reference to one stays good when the vector grows. Member 0
// creates the room and the others join it.
struct Room {
    std::vector<std::unique_ptr<Member>> members;
    void Send(int i, const std::vector<uint8_t>& f) {
        members[size_t(i)]->link->Send(0, f.data(), f.size(), NetChannel::Reliable);
    }
    // Takes the transport's way of moving messages as pump, so both benchmarks fill the room by
    // the same steps. The waits are bounded counts of pumps and no failure is returned here; the
    // caller asks AllJoined afterwards.
    template <class Pump>
    void Gather(Pump&& pump) {
        for (int i = 0;
             i < 200 && !std::all_of(members.begin(), members.end(), [](auto& m) { return m->connected; });
             ++i)
            pump();
        Send(0, Frame(NetOp::CreateRoom, CreateRoomMsg{"bench", {}}));
        // The room has to exist before the first join reaches the server, so creation gets its own
        // pumps. In memory a pump is 10 ms of simulated time, so these 50 give it half a second.
        for (int i = 0; i < 50; ++i) pump();
        for (int m = 1; m < kMembers; ++m) {
            Send(m, Frame(NetOp::JoinRoom, JoinRoomMsg{"bench"}));
            for (int i = 0; i < 20; ++i) pump();
        }
        for (int i = 0; i < 100; ++i) pump();
    }
    // A running total since the members connected; callers subtract an earlier reading to leave
    // out the warm-up.
    long long Relayed() const {
        long long n = 0;
        for (auto& m : members) n += m->relayed;
        return n;
    }
    bool AllJoined() const {
        return std::all_of(members.begin(), members.end(), [](auto& m) { return m->joined; });
    }
};

// Runs on simulated time: the clock moves by fixed steps instead of waiting, so the measured time
// is the work of members, network and server on this one thread.
void BM_RelayFullRoomInMemory(benchmark::State& state) {
    MemoryNetwork net;
    auto serverEnd = net.Listen();
    RoomServer server(*serverEnd);
    Room room;
    for (int i = 0; i < kMembers; ++i) {
        auto m = std::make_unique<Member>();
        m->index = i;
        m->link = net.ConnectTransport();
        room.members.push_back(std::move(m));
    }
    double now = 0;
    // The network and the server's clock move by the same step, here and in tick, so the two stay
    // together. The server is updated before the members poll, so they can pick up what it has
    // just sent.
    auto pump = [&] {
        now += 0.01;
        net.Advance(0.01);
        server.Update(now);
        for (auto& m : room.members) m->link->Poll(*m);
    };
    room.Gather(pump);
    if (!room.AllJoined()) {
        state.SkipWithError("the room did not fill");
        return;
    }
    // One tick is 0.05 simulated seconds, which makes the 20 updates a second of each member.
    auto tick = [&] {
        for (auto& m : room.members) m->Tick();
        now += 0.05;
        net.Advance(0.05);
        server.Update(now);
        for (auto& m : room.members) m->link->Poll(*m);
    };
    for (int i = 0; i < 40; ++i) tick();  // warm: buffers grow to their steady size
    // Read after the 40 warm-up ticks, two simulated seconds, so joining and early buffer growth
    // stay out of the figures.
    long long relayedBefore = room.Relayed();
    long long allocsBefore = bench::allocations.load();
    auto t0 = Clock::now();
    const double cpu0 = bench::ThreadCpuMs();
    long long ticks = 0;
    for (auto _ : state) {
        tick();
        ++ticks;
    }
    double secs = Seconds(t0, Clock::now());
    const double cpuSecs = (bench::ThreadCpuMs() - cpu0) / 1e3;
    long long relayed = room.Relayed() - relayedBefore;
    long long allocs = bench::allocations.load() - allocsBefore;
    state.counters["relayed_msgs_per_s"] = double(relayed) / secs;
    state.counters["relayed_msgs_per_cpu_s"] = double(relayed) / cpuSecs;
    // With 16 members sending two messages each to the 15 others, full delivery gives 16 * 2 * 15
    // = 480 a tick; a lower figure means messages were dropped, refused or still under way.
    state.counters["relayed_per_tick"] = double(relayed) / double(ticks);
    // The allocations are those of the whole tick, the members' sending and polling included, not
    // the server's alone.
    state.counters["allocs_per_relayed_msg"] = relayed ? double(allocs) / double(relayed) : 0;
    state.counters["refusals"] = server.totalRefusals();
}
BENCHMARK(BM_RelayFullRoomInMemory)->Unit(benchmark::kMicrosecond);

// A bare ENet echo: the floor any server over ENet stands on.
struct BareEcho {
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* peer = nullptr;
    bool Open() {
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        // Port 0 lets the system choose a free port; ENet stores the chosen one in the host's
        // address, from where the client takes it below.
        a.port = 0;
        server = enet_host_create(&a, 4, 2, 0, 0);
        client = enet_host_create(nullptr, 1, 2, 0, 0);
        if (!server || !client) return false;
        ENetAddress to{};
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = server->address.port;
        peer = enet_host_connect(client, &to, 2, 0);
        // The connect call only starts the handshake. Both ends live on this thread, so Pump has
        // to drive them until the client's peer reports connected.
        for (int i = 0; i < 2000; ++i) {
            Pump();
            if (peer->state == ENET_PEER_STATE_CONNECTED) return true;
        }
        return false;
    }
    bool gotReply = false;
    // Handles what is waiting on both hosts without blocking, as the timeout is 0. A received
    // packet belongs to the receiver and is destroyed here, while the echo is a copy handed to
    // ENet by the send. The flush sends the echo at once instead of leaving it for the next
    // service call.
    void Pump() {
        ENetEvent e;
        while (enet_host_service(server, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                ENetPacket* p =
                    enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
                enet_peer_send(e.peer, 0, p);
                enet_packet_destroy(e.packet);
                enet_host_flush(server);
            }
        }
        while (enet_host_service(client, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                gotReply = true;
                enet_packet_destroy(e.packet);
            }
        }
    }
    // `alsoPoll` runs on every turn of the wait, as the room's ping polls these hosts too.
    template <class F>
    double Ping(F&& alsoPoll) {
        uint8_t b[14] = {};
        // Cleared before sending, or the reply to an earlier ping would end this wait at once.
        gotReply = false;
        auto t0 = Clock::now();
        enet_peer_send(peer, 0, enet_packet_create(b, sizeof b, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(client);
        // Gives up after a second, so a lost reply shows as a sample of about one second instead
        // of hanging the run.
        while (!gotReply && Seconds(t0, Clock::now()) < 1) {
            Pump();
            alsoPoll();
        }
        return Seconds(t0, Clock::now());
    }
    // Open can fail with one host made and the other null, so each is checked.
    ~BareEcho() {
        if (client) enet_host_destroy(client);
        if (server) enet_host_destroy(server);
    }
};

// Takes a copy, so sorting leaves the caller's samples in order. The rank is rounded down without
// interpolation: ten samples at q 0.5 give 0.5 * 9 = 4.5, so index 4, the fifth smallest.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1))];
}

void BM_RelayFullRoomEnetLoopback(benchmark::State& state) {
    std::string error;
    auto serverEnd = EnetTransport::Listen("127.0.0.1", 0, 64, &error);
    if (!serverEnd) {
        state.SkipWithError(error.c_str());
        return;
    }
    RoomServer server(*serverEnd);
    Room room;
    for (int i = 0; i < kMembers; ++i) {
        auto m = std::make_unique<Member>();
        m->index = i;
        m->link = EnetTransport::Connect("127.0.0.1:" + std::to_string(serverEnd->port()));
        room.members.push_back(std::move(m));
    }
    auto t00 = Clock::now();
    // Runs on real time, unlike the in-memory pump. The flush after each poll sends what the
    // member's handler has just queued.
    auto pump = [&] {
        server.Update(Seconds(t00, Clock::now()));
        for (auto& m : room.members) {
            m->link->Poll(*m);
            m->link->Flush();
        }
    };
    auto settle = [&](int n) {
        for (int i = 0; i < n; ++i) pump();
    };
    // One step of Gather is five pumps here, so a join gets 20 * 5 = 100 rounds. These rounds do
    // not sleep; they bound the work, not the time.
    room.Gather([&] { settle(5); });
    if (!room.AllJoined()) {
        state.SkipWithError("the room did not fill");
        return;
    }
    BareEcho bare;
    if (!bare.Open()) {
        state.SkipWithError("bare ENet echo did not connect");
        return;
    }
    Member& pinger = *room.members[0];
    auto pingFrame = Frame(NetOp::Ping, PingMsg{1, 0});
    // Waits for one pong more than have been counted so far. The loop polls the echo's hosts and
    // the room, the same work as bare.Ping(pump) does; dropping either call would put a polling
    // cost on one side of the comparison.
    auto roomPing = [&] {
        uint32_t want = pinger.pongs + 1;
        auto t0 = Clock::now();
        pinger.link->Send(0, pingFrame.data(), pingFrame.size(), NetChannel::Reliable);
        pinger.link->Flush();
        while (pinger.pongs < want && Seconds(t0, Clock::now()) < 1) {
            bare.Pump();
            pump();
        }
        return Seconds(t0, Clock::now());
    };
    // Ticks follow each other as fast as they run, not 50 ms apart. Three pumps carry the messages
    // through the server and back; what arrives later is counted in a later tick.
    auto tick = [&] {
        for (auto& m : room.members) m->Tick();
        settle(3);
    };
    for (int i = 0; i < 40; ++i) tick();
    long long relayedBefore = room.Relayed();
    long long allocsBefore = bench::allocations.load();
    // The ENet counter runs for the life of the process and the library may call this function
    // several times, so each run works from its own starting value.
    long long enetBefore = enetMallocs.load();
    std::vector<double> viaServer, viaBare, added;
    // Reserved up front so the samples themselves allocate nothing while counting.
    for (auto* v : {&viaServer, &viaBare, &added}) v->reserve(1 << 16);
    auto t0 = Clock::now();
    const double cpu0 = bench::ThreadCpuMs();
    long long ticks = 0;
    for (auto _ : state) {
        tick();
        ++ticks;
        // The pings run inside the timed loop, so their time is part of the wall and CPU seconds
        // the rates are divided by.
        if (ticks % 10 == 0) {
            // Paired: the room server's ping and a bare echo, one after the other, each wait
            // polling every host.
            double a = roomPing();
            double b = bare.Ping(pump);
            viaServer.push_back(a);
            viaBare.push_back(b);
            // The difference is taken per pair, so a slowdown that hits both pings largely
            // cancels: 120 us through the room and 80 us bare add 40 us. Noise can make a single
            // value negative.
            added.push_back(a - b);
        }
    }
    double secs = Seconds(t0, Clock::now());
    const double cpuSecs = (bench::ThreadCpuMs() - cpu0) / 1e3;
    long long relayed = room.Relayed() - relayedBefore;
    long long allocs = bench::allocations.load() - allocsBefore;
    long long enetAllocs = enetMallocs.load() - enetBefore;
    state.counters["relayed_msgs_per_s"] = double(relayed) / secs;
    state.counters["relayed_msgs_per_cpu_s"] = double(relayed) / cpuSecs;
    state.counters["relayed_per_tick"] = double(relayed) / double(ticks);
    state.counters["allocs_per_relayed_msg"] = relayed ? double(allocs) / double(relayed) : 0;
    // Inside ENet, the bare echo's packets included.
    state.counters["enet_mallocs_per_relayed_msg"] = relayed ? double(enetAllocs) / double(relayed) : 0;
    state.counters["enet_counted"] = enetCounted ? 1 : 0;
    state.counters["rtt_server_p50_us"] = Percentile(viaServer, 0.5) * 1e6;
    state.counters["rtt_bare_p50_us"] = Percentile(viaBare, 0.5) * 1e6;
    // Percentiles of the paired differences, which need not equal the difference between the two
    // medians above.
    state.counters["rtt_added_p10_us"] = Percentile(added, 0.1) * 1e6;
    state.counters["rtt_added_p50_us"] = Percentile(added, 0.5) * 1e6;
    state.counters["rtt_added_p90_us"] = Percentile(added, 0.9) * 1e6;
    state.counters["rtt_pairs"] = double(added.size());
    state.counters["refusals"] = server.totalRefusals();
}
// Two seconds at least, so that one ping pair in ten ticks still yields enough samples for the
// percentiles.
BENCHMARK(BM_RelayFullRoomEnetLoopback)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
