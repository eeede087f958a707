// The master's frame in a full match: two players and fourteen bots (16 pilots) on the ice field
// over the in-memory room service, the bots fighting under the master's AI, both players'
// ships launched. Only the master's own world step is timed (wall and thread CPU) and only its
// heap allocations counted; the guest's world and the service run between the master's frames.
// Nobody can die (health out of reach), so the match keeps its size; the match lasts an hour so
// the measured frames all fall inside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <memory>

#include "AllocCounter.h"
#include "FrameBudget.h"
#include "ThreadCpu.h"
#include "core/Config.h"
#include "flight/drives/Engine.h"
#include "flight/Bot.h"
#include "flight/damage/Health.h"
#include "missions/GameTypes.h"
#include "multiplayer/ConnectionManager.h"
#include "multiplayer/CreateMatchGui.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/MultiplayerScoring.h"
#include "multiplayer/NetProtocol.h"
#include "platform/engine/Application.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/net/MemoryNetwork.h"
#include "platform/net/MemoryTransport.h"
#include "platform/net/NetClient.h"
#include "platform/net/RoomServer.h"
#include "platform/prefs/PrefStore.h"

namespace {

using plat::NetClient;
[[maybe_unused]] const bool gameTypes = (RegisterGameTypes(plat::TypeRegistry::Instance()), true);

constexpr float kDt = bench::kHeadsetDt;
constexpr int kPilots = 16;

struct Match {
    plat::MemoryNetwork net;
    std::unique_ptr<plat::NetTransport> serverEnd = net.Listen();
    plat::RoomServer server{*serverEnd};
    std::unique_ptr<plat::World> worlds[2];

    void Join(int i, const std::string& dir) {
        plat::WorldScope scope(*worlds[i]);
        plat::Application::SetPersistentDataPath(dir);
        plat::PrefStore::SetCurrent(plat::PrefStore::Open(dir + "/prefs" + std::to_string(i) + ".db"));
        Config::Init();
        NetClient::SetTransportFactory([this](const std::string&) { return net.ConnectTransport(); });
        auto* cm = plat::GameObject::Create("Connection")->AddComponent<ConnectionManager>();
        cm->serverAddress = "memory";
        plat::SceneManager::SetBuildTimeSlice(1e6);
        cm->GoOnline();
    }
    // The service and the guest: what happens between two of the master's frames.
    void Others() {
        net.Advance(kDt);
        server.Update(net.now());
        worlds[1]->Step(kDt);
    }
    void Frame() {
        Others();
        worlds[0]->Step(kDt);
    }
    template <class F>
    decltype(auto) On(int i, F&& f) {
        plat::WorldScope scope(*worlds[i]);
        return f();
    }
};

void Immortal() {
    for (Health* h : plat::FindObjectsOfType<Health>()) h->fullHealth = h->health = 1 << 30;
}

void BM_MatchMasterFrame(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "korvane-bench-match").string();
    std::filesystem::create_directories(dir);
    Match m;
    m.worlds[0] = std::make_unique<plat::World>();
    m.worlds[1] = std::make_unique<plat::World>();
    m.Join(0, dir);
    m.Join(1, dir);
    for (int i = 0; i < 30; ++i) m.Frame();
    m.On(0, [] {
        NetClient::callbacks().createdRoom.AddPermanent([] { CreateMatchGui::LoadCreatedRoomsMap(); });
        NetClient::CreateRoom("", NetProtocol::RoomOptions(kPilots, {{NetProtocol::kMap, std::string("Ice Field")},
                                                                     {NetProtocol::kBots, kPilots - 1},
                                                                     {NetProtocol::kTime, 60.0f},
                                                                     {NetProtocol::kServerStart, NetProtocol::ServerNowMs()}}));
    });
    for (int i = 0; i < 30; ++i) m.Frame();
    const std::string room = m.On(0, [] { return NetClient::roomName(); });
    m.On(1, [&] { return NetClient::JoinRoom(room); });
    for (int i = 0; i < 400 && !(m.On(0, [] { return MultiplayerScoring::instance.get(); }) &&
                                 m.On(1, [] { return MultiplayerScoring::instance.get(); }));
         ++i)
        m.Frame();
    for (int p = 0; p < 2; ++p) m.On(p, [] { MultiplayerSceneManager::instance->DoSpawn(); });
    for (int i = 0; i < 72; ++i) m.Frame();
    const int bots = m.On(0, [] { return int(plat::FindObjectsOfType<Bot>().size()); });
    const int players = m.On(0, [] { return NetClient::playerCountInRoom(); });
    if (bots + players != kPilots) {
        state.SkipWithError("the match did not fill up to 16 pilots");
        return;
    }
    for (int p = 0; p < 2; ++p) m.On(p, [] { Immortal(); });
    // Ten seconds to close, pick targets, fire and fill the pools.
    for (int i = 0; i < 10 * 72; ++i) m.Frame();

    double wallMs = 0, cpuMs = 0;
    long long allocs = 0, frames = 0;
    // With KORVANE_ALLOC_TRACE set, each of the master's allocations prints its call stack.
    const bool trace = std::getenv("KORVANE_ALLOC_TRACE") != nullptr;
    for (auto _ : state) {
        m.Others();
        plat::WorldScope scope(*m.worlds[0]);
        const long long a0 = bench::allocations.load();
        const double c0 = bench::ThreadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        alloc::trace.store(trace);
        m.worlds[0]->Step(kDt);
        alloc::trace.store(false);
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        cpuMs += bench::ThreadCpuMs() - c0;
        allocs += bench::allocations.load() - a0;
        ++frames;
    }
    state.counters["pilots"] = bots + players;
    state.counters["ms_per_frame"] = wallMs / double(frames);
    state.counters["cpu_ms_per_frame"] = cpuMs / double(frames);
    state.counters["budget_share_72Hz"] = wallMs / double(frames) / bench::kHeadsetBudgetMs;
    state.counters["allocs_per_frame"] = double(allocs) / double(frames);
    m.On(0, [&] {
        // The bots at work at the end, not idle: their mean speed and how many fly under AI.
        double speed = 0;
        const auto bots = plat::FindObjectsOfType<Bot>();
        for (Bot* b : bots)
            if (auto* e = b->GetComponent<Engine>()) speed += e->speed;
        state.counters["bot_mean_speed"] = speed / double(std::max<size_t>(1, bots.size()));
        state.counters["bots_ai_on"] = 0;
        for (Bot* b : plat::FindObjectsOfType<Bot>()) state.counters["bots_ai_on"] += b->aiOn();
    });
}

}  // namespace

BENCHMARK(BM_MatchMasterFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(30 * 72);
BENCHMARK_MAIN();
