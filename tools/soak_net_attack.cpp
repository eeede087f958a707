// Attack soak of the room server (tools/soak_attack.sh drives it against a korvane-server on
// loopback). An honest client sits in its own room and times remote calls that the server
// relays back to it, in quiet and, alternating, while attackers flood the server: garbage and empty
// datagrams, malformed messages, silent connections, room, property, buffered-call and lobby
// floods, rejoin guessing and join/leave storms. Attackers the server cuts off come back.
// Reports the honest round trip (p50, p95) quiet and under attack and the server's memory;
// fails when the attack more than doubles either figure, the server's peak memory passes the
// budget, the honest client loses its room, or the server is gone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/math/Rng.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/NetFrame.h"
#include "platform/net/NetMessages.h"

using namespace plat;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// One ENet link speaking the wire format by hand.
struct Link : NetTransportHandler {
    std::unique_ptr<EnetTransport> t;
    bool connected = false, closed = false;
    bool inRoom = false;
    int actor = 0;
    std::vector<uint8_t> out;
    // Sequence numbers of the remote calls that came back.
    std::vector<int> echoes;

    bool Open(const std::string& address) {
        connected = closed = inRoom = false;
        t = EnetTransport::Connect(address);
        return t != nullptr;
    }
    void Poll() {
        if (t) t->Poll(*this);
    }
    template <class M>
    void Send(NetOp op, const M& m, NetChannel ch = NetChannel::Reliable) {
        NetFrame::Build(out, op, [&](WireWriter& w) { m.Write(w); });
        SendBytes(out.data(), out.size(), ch);
    }
    void SendBytes(const uint8_t* data, size_t size, NetChannel ch = NetChannel::Reliable) {
        if (t && connected) t->Send(0, data, size, ch);
    }
    void OnConnected(NetPeerId) override { connected = true; }
    void OnDisconnected(NetPeerId, NetDisconnectCause) override {
        connected = false;
        closed = true;
        inRoom = false;
    }
    void OnReceived(NetPeerId, const uint8_t* data, size_t size, NetChannel) override {
        NetOp op{};
        WireReader r(nullptr, 0);
        if (NetFrame::Parse(data, size, op, r) != NetFrame::Result::Ok) return;
        if (op == NetOp::JoinedRoom) {
            JoinedRoomMsg m;
            if (ReadWhole(r, m)) {
                inRoom = true;
                actor = m.actor;
            }
        } else if (op == NetOp::Rpc) {
            RpcMsg m;
            if (ReadWhole(r, m) && m.method == "Echo" && m.args.size() == 1 && m.args[0].is<int>()) {
                echoes.push_back(*m.args[0].get<int>());
            }
        }
    }
};

enum class Kind { Malformed, Silent, Rooms, Properties, Buffered, Lobby, Rejoin, Churn, Count };
const char* KindName(Kind k) {
    static const char* names[] = {"malformed", "silent", "rooms",  "properties",
                                  "buffered",  "lobby",  "rejoin", "churn"};
    return names[int(k)];
}

struct Attacker {
    Kind kind;
    int index;
    Link link;
    bool helloSent = false;
    double reopenAt = 0;
    double sendDebt = 0;
    long sent = 0, reconnects = 0;
};

struct ProcStatus {
    long rssKb = -1, hwmKb = -1;
};
ProcStatus ReadStatus(int pid) {
    ProcStatus s;
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (f >> key) {
        if (key == "VmRSS:") f >> s.rssKb;
        if (key == "VmHWM:") f >> s.hwmKb;
    }
    return s;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

struct Options {
    std::string address = "127.0.0.1:5056";
    std::string attackAddress;  // empty: the same server
    // Quiet and attack alternate, so a machine whose load drifts weighs on both alike; the
    // half second after each attack still counts as under attack.
    int cycles = 4;
    double quiet = 2, attack = 4;
    int serverPid = 0;
    long budgetMb = 256;
    double scale = 1;  // attack rates times this
    std::string only;  // some attacks alone ("garbage" and kinds' names), to see what each costs
};

double CycleStart(const Options& opt, int c) {
    return 1 + c * (opt.quiet + opt.attack);
}

// The attackers, in a process of their own at the lowest priority: on loopback they share the
// server's machine, which remote ones would not.
void RunAttack(const Options& opt, Clock::time_point t0) {
    // A control run sends the attack to another server: what then still shows in the honest
    // figures is the load of the attackers on this machine, not the server's.
    const std::string& address = opt.attackAddress.empty() ? opt.address : opt.attackAddress;
    const std::string& only = opt.only;
    const double scale = opt.scale;
    const std::string host = address.substr(0, address.rfind(':'));
    const int port = std::atoi(address.substr(address.rfind(':') + 1).c_str());
    setpriority(PRIO_PROCESS, 0, 19);
    std::vector<std::unique_ptr<Attacker>> attackers;
    auto add = [&](Kind k, int n) {
        if (!only.empty() && only.find(KindName(k)) == std::string::npos) return;
        for (int i = 0; i < n; ++i) attackers.push_back(std::make_unique<Attacker>(Attacker{k, i, {}}));
    };
    // Messages a second, per attacker of each kind.
    const double rate[] = {100, 0, 100, 100, 100, 2000, 200, 500};
    Rng rng(7);
    int udp = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, host.c_str(), &to.sin_addr);
    std::vector<uint8_t> junk(1400);
    RpcMsg bigCall;
    bigCall.viewId = 1;
    bigCall.target = RpcTarget::AllBuffered;
    bigCall.method = "Flood";
    bigCall.args.push_back(NetValue(std::string(30000, 'x')));
    InstantiateMsg junkObject;
    junkObject.roomObject = true;
    junkObject.templateName = "Junk";
    junkObject.data.push_back(NetValue(std::string(20000, 'y')));

    long rooms = 0, garbage = 0;
    long perKind[int(Kind::Count)][2] = {};
    for (int cycle = 0; cycle < opt.cycles; ++cycle) {
        const double attackStart = CycleStart(opt, cycle) + opt.quiet;
        while (Since(t0) < attackStart) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        add(Kind::Malformed, 8);
        add(Kind::Silent, 100);
        add(Kind::Rooms, 4);
        add(Kind::Properties, 2);
        add(Kind::Buffered, 2);
        add(Kind::Lobby, 4);
        add(Kind::Rejoin, 4);
        add(Kind::Churn, 4);
        double last = attackStart;
        long garbageHere = 0;
        while (Since(t0) < attackStart + opt.attack) {
            double now = Since(t0);
            double dt = now - last;
            last = now;
            // Garbage: 3,000 datagrams a second, a third of them empty.
            long want = only.empty() || only.find("garbage") != std::string::npos
                            ? long((now - attackStart) * 3000 * scale)
                            : 0;
            for (; garbageHere < want; ++garbageHere, ++garbage) {
                size_t n = garbage % 3 == 0 ? 0 : size_t(rng.Range(1, 1400));
                for (size_t i = 0; i < n; ++i) junk[i] = uint8_t(rng.Range(0, 256));
                sendto(udp, junk.data(), n, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            }
            for (auto& ap : attackers) {
                Attacker& a = *ap;
                Link& l = a.link;
                l.Poll();
                if (!l.t || (l.closed && !l.connected)) {
                    if (now < a.reopenAt) continue;
                    a.reopenAt = now + 0.05;
                    a.helloSent = false;
                    ++a.reconnects;
                    l.Open(address);
                    continue;
                }
                if (!l.connected) continue;
                if (a.kind == Kind::Silent) continue;  // holds a slot until the hello deadline
                if (!a.helloSent) {
                    a.helloSent = true;
                    l.Send(NetOp::Hello, HelloMsg{"soak", "eu", std::string(KindName(a.kind)) + "\n\x1b[2J"});
                    if (a.kind == Kind::Properties || a.kind == Kind::Buffered)
                        l.Send(NetOp::CreateRoom, CreateRoomMsg{"", {}});
                    continue;
                }
                a.sendDebt += dt * rate[int(a.kind)] * scale;
                for (; a.sendDebt >= 1; a.sendDebt -= 1) {
                    ++a.sent;
                    switch (a.kind) {
                        case Kind::Malformed: {
                            // A valid header over nonsense, a wrong version, or a lying length.
                            int form = int(a.sent % 3);
                            size_t n = size_t(rng.Range(6, 600));
                            for (size_t i = 0; i < n; ++i) junk[i] = uint8_t(rng.Range(0, 256));
                            junk[0] = form == 1 ? 9 : NetFrame::kVersion;
                            junk[1] = uint8_t(rng.Range(1, 80));
                            uint32_t len = form == 2 ? 100000 : uint32_t(n - 6);
                            for (int b = 0; b < 4; ++b) junk[size_t(2 + b)] = uint8_t(len >> (8 * b));
                            l.SendBytes(junk.data(), n);
                            break;
                        }
                        case Kind::Rooms:
                            l.Send(NetOp::CreateRoom, CreateRoomMsg{"flood-" + std::to_string(++rooms), {}});
                            l.Send(NetOp::LeaveRoom, EmptyMsg{});
                            break;
                        case Kind::Properties: {
                            SetPropertiesMsg m;
                            m.targetActor = a.sent % 2 ? l.actor : 0;
                            for (int k = 0; k < 3; ++k)
                                m.properties["k" + std::to_string((a.sent * 3 + k) % 64)] =
                                    std::string(3900, 'p');
                            l.Send(NetOp::SetProperties, m);
                            break;
                        }
                        case Kind::Buffered:
                            if (a.sent % 2) {
                                l.Send(NetOp::Rpc, bigCall);
                            } else {
                                junkObject.viewId = 10000 + int(a.sent % 80000);
                                l.Send(NetOp::Instantiate, junkObject);
                            }
                            break;
                        case Kind::Lobby:
                            l.Send(NetOp::JoinLobby, EmptyMsg{});
                            break;
                        case Kind::Rejoin:
                            if (a.sent % 2) {
                                l.Send(NetOp::Rejoin, RejoinMsg{"honest", 1, RejoinToken::Generate()});
                            } else {
                                l.Send(NetOp::JoinRoom, JoinRoomMsg{"honest", true, 1, rng.NextU64()});
                            }
                            break;
                        case Kind::Churn:
                            if (a.index == 0 && a.sent == 1) {
                                l.Send(NetOp::CreateRoom, CreateRoomMsg{"storm", {}});
                            } else {
                                l.Send(NetOp::JoinRoom, JoinRoomMsg{"storm"});
                                l.Send(NetOp::LeaveRoom, EmptyMsg{});
                            }
                            break;
                        case Kind::Silent:
                        case Kind::Count:
                            break;
                    }
                }
                if (l.t) l.t->Flush();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (auto& a : attackers) {
            perKind[int(a->kind)][0] += a->sent;
            perKind[int(a->kind)][1] += a->reconnects;
        }
        // Every attacker goes (with a goodbye) until the next attack.
        attackers.clear();
    }
    close(udp);
    std::printf("attack soak: %ld garbage datagrams (a third empty)\n", garbage);
    for (int k = 0; k < int(Kind::Count); ++k) {
        std::printf("attack soak:   %-10s %8ld messages, %5ld connections\n", KindName(Kind(k)),
                    perKind[k][0], perKind[k][1]);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--address") opt.address = argv[i + 1];
        if (a == "--attack-address") opt.attackAddress = argv[i + 1];
        if (a == "--cycles") opt.cycles = std::max(1, std::atoi(argv[i + 1]));
        if (a == "--quiet-seconds") opt.quiet = std::atof(argv[i + 1]);
        if (a == "--attack-seconds") opt.attack = std::atof(argv[i + 1]);
        if (a == "--server-pid") opt.serverPid = std::atoi(argv[i + 1]);
        if (a == "--budget-mb") opt.budgetMb = std::atol(argv[i + 1]);
        if (a == "--scale") opt.scale = std::atof(argv[i + 1]);
        if (a == "--only") opt.only = argv[i + 1];
    }
    auto t0 = Clock::now();
    const double end = CycleStart(opt, opt.cycles) + 0.5;
    // Quiet from half a second into a cycle's quiet part to its attack; the rest is attack.
    auto underAttack = [&](double t) {
        double within = std::fmod(t - 1, opt.quiet + opt.attack);
        return t >= 1.5 && (within < 0.5 || within >= opt.quiet);
    };
    std::fflush(stdout);
    pid_t attacker = fork();
    if (attacker == 0) {
        RunAttack(opt, t0);
        std::_Exit(0);
    }
    if (attacker < 0) {
        std::printf("attack soak: cannot start the attackers\n");
        return 1;
    }

    // The server's memory, sampled while all this runs.
    std::atomic<bool> stop{false};
    std::atomic<long> peakRssKb{0};
    std::thread sampler([&] {
        while (!stop && opt.serverPid) {
            peakRssKb = std::max(peakRssKb.load(), ReadStatus(opt.serverPid).rssKb);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    // The honest client: its own room, a remote call relayed back to it every 20 ms.
    struct Sample {
        double rtt;
        bool underAttack;
    };
    std::vector<Sample> samples;
    long sentQuiet = 0, sentAttack = 0;
    bool honestLost = false;
    Link me;
    me.Open(opt.address);
    while (!me.connected && Since(t0) < 5) {
        me.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    me.Send(NetOp::Hello, HelloMsg{"soak", "eu", "honest"});
    CreateRoomMsg room{"honest", {}};
    room.options.playerTtlMs = 10000;
    me.Send(NetOp::CreateRoom, room);
    if (me.t) me.t->Flush();
    while (!me.inRoom && Since(t0) < 5) {
        me.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    honestLost = !me.inRoom;
    RpcMsg call;
    call.viewId = 1;
    call.target = RpcTarget::AllViaServer;
    call.method = "Echo";
    std::vector<std::pair<double, bool>> sentAt;  // by sequence - 1
    double next = Since(t0);
    while (!honestLost && Since(t0) < end) {
        double now = Since(t0);
        if (now >= next) {
            next = now + 0.02;
            // The first second is warm-up.
            bool under = underAttack(now);
            if (now >= 1) {
                call.args = {NetValue(int(sentAt.size() + 1))};
                sentAt.emplace_back(now, under);
                me.Send(NetOp::Rpc, call);
                me.t->Flush();
                ++(under ? sentAttack : sentQuiet);
            }
        }
        me.Poll();
        for (int seq : me.echoes) {
            if (seq < 1 || size_t(seq) > sentAt.size()) continue;
            auto [at, under] = sentAt[size_t(seq) - 1];
            samples.push_back({Since(t0) - at, under});
        }
        me.echoes.clear();
        if (!me.inRoom) honestLost = true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    int status = 0;
    waitpid(attacker, &status, 0);
    stop = true;
    sampler.join();

    std::vector<double> q, u;
    for (const auto& s : samples) (s.underAttack ? u : q).push_back(s.rtt * 1000);
    double qp50 = Percentile(q, 0.5), qp95 = Percentile(q, 0.95);
    double up50 = Percentile(u, 0.5), up95 = Percentile(u, 0.95);
    ProcStatus after = opt.serverPid ? ReadStatus(opt.serverPid) : ProcStatus{};
    bool alive = opt.serverPid == 0 || kill(opt.serverPid, 0) == 0;
    long peakKb = std::max({peakRssKb.load(), after.rssKb, after.hwmKb});
    std::printf("attack soak: %d cycles of %.1f s quiet and %.1f s under attack (rates x%.2g)\n", opt.cycles,
                opt.quiet, opt.attack, opt.scale);
    std::printf("attack soak: honest round trip quiet p50 %.2f ms p95 %.2f ms (%zu of %ld answered)\n", qp50,
                qp95, q.size(), sentQuiet);
    std::printf("attack soak: honest round trip under attack p50 %.2f ms p95 %.2f ms (%zu of %ld answered)\n",
                up50, up95, u.size(), sentAttack);
    if (opt.serverPid) {
        std::printf("attack soak: server RSS %ld KB after, peak %ld KB (budget %ld MB); %s\n", after.rssKb,
                    peakKb, opt.budgetMb, alive ? "still running" : "GONE");
    }
    bool ok = true;
    auto check = [&](bool c, const char* what) {
        if (!c) std::printf("attack soak: FAILED: %s\n", what);
        ok = ok && c;
    };
    check(!honestLost, "the honest client lost its room");
    check(!q.empty() && !u.empty(), "no round trips measured");
    // Twice the quiet figure, but never less than it plus a millisecond: at round trips of half a
    // millisecond the machine's own scheduling (a build beside the soak) moves the p95 that much,
    // while a server the attack swamps answers tens of milliseconds late.
    const auto bound = [](double quiet) { return std::max(2 * quiet, quiet + 1.0); };
    check(up50 <= bound(qp50), "p50 under attack past twice the quiet p50 (and a millisecond over it)");
    check(up95 <= bound(qp95), "p95 under attack past twice the quiet p95 (and a millisecond over it)");
    check(double(u.size()) >= 0.95 * double(sentAttack) - 2, "honest calls lost under attack");
    check(alive, "the server exited");
    check(peakKb <= opt.budgetMb * 1024, "the server's peak memory passed the budget");
    return ok ? 0 : 1;
}
