// Voice through the room server: 16 members in one room (8 a team), all talking at once, each
// sending a 20 ms Opus packet 50 times a second, half of them to everyone and half to their
// team. Over the in-memory transport, which costs no wall time of its own, so what the server's
// Update takes is what the relay adds to a packet's way. Paired in one run, alternating tick by
// tick: the same members sending a state stream of the same size to everyone (the relay the
// room already does for ships). Per benchmark iteration one second of speech (50 ticks of each);
// reported: server thread CPU per second of speech for both and their ratio (median and spread
// over the iterations), the Update's wall time per tick (the most a packet waits: the last one
// of a tick) at p50 and p90, relayed packets, and heap allocations per relayed packet once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "ThreadCpu.h"
#include "platform/net/MemoryNetwork.h"
#include "platform/net/NetFrame.h"
#include "platform/net/NetMessages.h"
#include "platform/net/RoomServer.h"
#include "platform/voice/VoiceEncoder.h"

namespace {

using namespace plat;
using Clock = std::chrono::steady_clock;

constexpr int kTalkers = 16;
constexpr int kTicksPerSecond = 50;

template <class M>
std::vector<uint8_t> Frame(NetOp op, const M& m) {
    std::vector<uint8_t> out;
    NetFrame::Build(out, op, [&](WireWriter& w) { m.Write(w); });
    return out;
}

// 20 ms of a spoken-level tone, encoded as the game encodes a microphone.
std::vector<uint8_t> SpeechPacket() {
    VoiceEncoder enc(48000);
    std::vector<int16_t> pcm(VoiceFormat::kFrameSamples * 5);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(6000 * std::sin(2 * 3.14159265 * 220 * double(i) / 48000));
    enc.Write(pcm.data(), pcm.size());
    std::vector<uint8_t> packet;
    while (enc.ReadPacket(packet)) {
    }
    return packet;
}

struct Member : NetTransportHandler {
    std::unique_ptr<NetTransport> link;
    int index = 0, actor = 0;
    bool connected = false, joined = false;
    long long heard = 0;
    std::vector<uint8_t> voice, stream;
    VoiceMsg voiceMsg;
    StreamMsg streamMsg;

    void Prepare(const std::vector<uint8_t>& packet) {
        voiceMsg.group = index % 2;  // odd members talk to their team
        voiceMsg.packet = packet;
        streamMsg.viewId = actor * RoomServer::kViewsPerActor + 1;
        streamMsg.values = {NetValue(NetBytes(packet))};
    }
    void Talk() {
        ++voiceMsg.sequence;
        NetFrame::Build(voice, NetOp::Voice, [&](WireWriter& w) { voiceMsg.Write(w); });
        link->Send(0, voice.data(), voice.size(), NetChannel::Unreliable);
    }
    void Stream() {
        ++streamMsg.sequence;
        NetFrame::Build(stream, NetOp::Stream, [&](WireWriter& w) { streamMsg.Write(w); });
        link->Send(0, stream.data(), stream.size(), NetChannel::Unreliable);
    }
    void OnConnected(NetPeerId) override {
        connected = true;
        auto hello = Frame(NetOp::Hello, HelloMsg{"6", "eu", "T" + std::to_string(index)});
        link->Send(0, hello.data(), hello.size(), NetChannel::Reliable);
    }
    void OnDisconnected(NetPeerId, NetDisconnectCause) override { connected = false; }
    void OnReceived(NetPeerId, const uint8_t* d, size_t n, NetChannel) override {
        if (n < NetFrame::kHeaderBytes) return;
        const NetOp op = NetOp(d[1]);
        if (op == NetOp::Voice || op == NetOp::Stream) ++heard;
        if (op != NetOp::JoinedRoom) return;
        JoinedRoomMsg j;
        NetOp o{};
        WireReader r(nullptr, 0);
        if (NetFrame::Parse(d, n, o, r) != NetFrame::Result::Ok || !ReadWhole(r, j)) return;
        joined = true;
        actor = j.actor;
        // Half the room Blue (1), half Red (2); the ship whose stream is the baseline.
        auto team = Frame(NetOp::SetProperties, SetPropertiesMsg{0, actor, {{"team", 1 + index % 4 / 2}}});
        link->Send(0, team.data(), team.size(), NetChannel::Reliable);
        InstantiateMsg ship;
        ship.viewId = actor * RoomServer::kViewsPerActor + 1;
        ship.templateName = "PlayerShip4";
        auto f = Frame(NetOp::Instantiate, ship);
        link->Send(0, f.data(), f.size(), NetChannel::Reliable);
    }
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1))];
}

void BM_VoiceRelay16Talkers(benchmark::State& state) {
    MemoryNetwork net;
    auto serverEnd = net.Listen();
    RoomServer server(*serverEnd);
    std::vector<std::unique_ptr<Member>> members;
    for (int i = 0; i < kTalkers; ++i) {
        auto m = std::make_unique<Member>();
        m->index = i;
        m->link = net.ConnectTransport();
        members.push_back(std::move(m));
    }
    double now = 0;
    auto pump = [&] {
        now += 0.01;
        net.Advance(0.01);
        server.Update(now);
        for (auto& m : members) m->link->Poll(*m);
    };
    for (int i = 0; i < 200 && !std::all_of(members.begin(), members.end(), [](auto& m) { return m->connected; }); ++i)
        pump();
    auto create = Frame(NetOp::CreateRoom, CreateRoomMsg{"voice", {}});
    members[0]->link->Send(0, create.data(), create.size(), NetChannel::Reliable);
    for (int i = 0; i < 50; ++i) pump();
    auto join = Frame(NetOp::JoinRoom, JoinRoomMsg{"voice"});
    for (int m = 1; m < kTalkers; ++m) {
        members[size_t(m)]->link->Send(0, join.data(), join.size(), NetChannel::Reliable);
        for (int i = 0; i < 20; ++i) pump();
    }
    for (int i = 0; i < 100; ++i) pump();
    if (!std::all_of(members.begin(), members.end(), [](auto& m) { return m->joined; })) {
        state.SkipWithError("the room did not fill");
        return;
    }
    const std::vector<uint8_t> packet = SpeechPacket();
    for (auto& m : members) m->Prepare(packet);

    // One tick: every member sends, the server relays (timed), the members read.
    double cpuMs = 0;
    auto tick = [&](bool voice, std::vector<double>* wallUs) {
        for (auto& m : members) voice ? m->Talk() : m->Stream();
        now += 1.0 / kTicksPerSecond;
        net.Advance(1.0 / kTicksPerSecond);
        const double c0 = bench::ThreadCpuMs();
        const auto t0 = Clock::now();
        server.Update(now);
        const auto t1 = Clock::now();
        cpuMs = bench::ThreadCpuMs() - c0;
        if (wallUs) wallUs->push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        for (auto& m : members) m->link->Poll(*m);
    };
    for (int i = 0; i < 100; ++i) {
        tick(true, nullptr);
        tick(false, nullptr);
    }
    std::vector<double> voiceWall, streamWall, voiceCpu, streamCpu, ratio;
    for (auto* v : {&voiceWall, &streamWall}) v->reserve(size_t(state.max_iterations) * kTicksPerSecond);
    for (auto* v : {&voiceCpu, &streamCpu, &ratio}) v->reserve(size_t(state.max_iterations));
    const long long relayed0 = server.voiceRelayed(), dropped0 = server.voiceDropped();
    long long allocs = 0;
    for (auto _ : state) {
        double v = 0, s = 0;
        for (int t = 0; t < kTicksPerSecond; ++t) {
            const long long a0 = bench::allocations.load();
            tick(true, &voiceWall);
            allocs += bench::allocations.load() - a0;
            v += cpuMs;
            tick(false, &streamWall);
            s += cpuMs;
        }
        voiceCpu.push_back(v);
        streamCpu.push_back(s);
        ratio.push_back(s > 0 ? v / s : 0);
    }
    const long long relayed = server.voiceRelayed() - relayed0;
    state.counters["server_cpu_ms_per_speech_s"] = Percentile(voiceCpu, 0.5);
    state.counters["server_cpu_ms_per_speech_s_min"] = Percentile(voiceCpu, 0);
    state.counters["server_cpu_ms_per_speech_s_max"] = Percentile(voiceCpu, 1);
    state.counters["stream_cpu_ms_per_s"] = Percentile(streamCpu, 0.5);
    state.counters["voice_over_stream_p50"] = Percentile(ratio, 0.5);
    state.counters["voice_over_stream_p10"] = Percentile(ratio, 0.1);
    state.counters["voice_over_stream_p90"] = Percentile(ratio, 0.9);
    state.counters["relay_delay_p50_us"] = Percentile(voiceWall, 0.5);
    state.counters["relay_delay_p90_us"] = Percentile(voiceWall, 0.9);
    state.counters["stream_delay_p50_us"] = Percentile(streamWall, 0.5);
    state.counters["stream_delay_p90_us"] = Percentile(streamWall, 0.9);
    state.counters["packet_bytes"] = double(packet.size());
    state.counters["relayed_packets"] = double(relayed);
    state.counters["dropped_packets"] = double(server.voiceDropped() - dropped0);
    state.counters["allocs_per_relayed_packet"] = relayed ? double(allocs) / double(relayed) : 0;
    state.counters["refusals"] = server.totalRefusals();
}
BENCHMARK(BM_VoiceRelay16Talkers)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
