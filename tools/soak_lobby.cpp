// Soak run of several room servers sharing one lobby (tools/soak_lobby.sh drives it, not CI):
// clients at home on each server in rooms spread over them, streaming their ships and sending
// reliable calls, with members leaving and joining again from their home server (so most joins
// move across servers), and one lobby watcher per server. Reports reliable calls owed and seen,
// and how long the watchers' lobby lists disagreed about a room at most.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Rng.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetTypes.h"
#include "platform/net/NetView.h"

using namespace plat;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Sits both on the scene object with view id 1, where it records incoming calls, and on the ships,
// where it only gives the stream something to carry.
class LobbySoakProbe : public Behaviour, public NetObservable {
public:
    KORVANE_COMPONENT(LobbySoakProbe)
    void Awake() override { GetComponent<NetView>()->observed = this; }
    // The sender is the client's index carried as an argument, not a network id. A call delivered
    // twice leaves one entry, so duplicates cannot hide a lost call.
    void Seq(int sender, int seq) {
        if (seen) seen->insert({sender, seq});
    }
    void OnNetSerialize(NetStream& s, const NetMessageInfo&) override {
        if (s.isWriting()) {
            s.SendNext(pose);
        } else {
            s.ReceiveNext(pose);
        }
    }
    Vector3 pose;
    // Points into the owning Member. Stays null on ships made by the object factory, and Seq then
    // records nothing.
    std::set<std::pair<int, int>>* seen = nullptr;
};
// The bound name has to match the string given to RPC in the main loop.
RegisterType<LobbySoakProbe> lobbySoakReg("LobbySoakProbe",
                                          [](TypeBuilder<LobbySoakProbe>& t) { t.Bind("Seq", &LobbySoakProbe::Seq); });

// One reliable call as sent, with its time in seconds since the start. The tally after the run
// works out from it who should have received the call.
struct Sent {
    int sender, seq, room;
    double at;
};

struct Member {
    std::unique_ptr<World> world;
    int room = 0, home = 0;
    bool creator = false;
    // An end of -1 marks the open interval; joinedRoom appends it and leftRoom fills in the end.
    std::vector<std::pair<double, double>> inRoom;  // intervals, the last open while in
    std::set<std::pair<int, int>> seen;
    int seq = 0;
    double nextSend = 0, nextJoinAt = 1;
    // shipMade is cleared on leaving so that a new ship is made after the next join. rehome is set
    // from the Disconnect call until the client has reached Disconnected and connects again.
    bool shipMade = false, rehome = false;
    int joins = 0, moves = 0;
};

bool Covered(const Member& c, double from, double to, double end) {
    for (auto [a, b] : c.inRoom) {
        double bb = b < 0 ? end : b;
        if (a <= from && bb >= to) return true;
    }
    return false;
}

// Empty entries are dropped: "a,,b," gives a and b. At the last entry comma becomes list.size(),
// so start moves past the end and the loop stops.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    for (size_t start = 0; start <= list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        if (comma > start) out.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

}  // namespace

// Runs all clients and watchers in one thread, each in its own World. A pass steps every client,
// then the watchers, then may make one member leave and sample the lobby lists; the receipts are
// tallied once the run is over.
int main(int argc, char** argv) {
    plat::RegisterNetTypes(plat::TypeRegistry::Instance());
    std::vector<std::string> servers{"127.0.0.1:5056"};
    // heartbeat is not sent to the servers; it only sets how long the watchers may disagree before
    // the run fails.
    double seconds = 60, heartbeat = 1;
    int clients = 256, rooms = 32;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--addresses") servers = Split(argv[i + 1]);
        if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        if (a == "--clients") clients = std::atoi(argv[i + 1]);
        if (a == "--rooms") rooms = std::atoi(argv[i + 1]);
        if (a == "--heartbeat") heartbeat = std::atof(argv[i + 1]);
    }
    const int nServers = int(servers.size());
    // With the defaults this is 8: clients 16 to 23 share room 2, and client 16 creates it.
    const int perRoom = clients / rooms;
    Rng rng(7);
    // Sized once and never grown, because the callbacks and probes below keep pointers and
    // references to its elements.
    std::vector<Member> cs(static_cast<size_t>(clients));
    std::vector<Sent> sent;
    auto t0 = SteadyClock::now();
    auto now = [&] { return std::chrono::duration<double>(SteadyClock::now() - t0).count(); };
    auto factory = [](const std::string& n, const Vector3&, const Quaternion&) {
        auto* go = GameObject::Create(n);
        // The view goes in before the probe, whose Awake looks it up.
        go->AddComponent<NetView>();
        go->AddComponent<LobbySoakProbe>();
        return go;
    };

    for (int i = 0; i < clients; ++i) {
        Member& c = cs[size_t(i)];
        c.world = std::make_unique<World>();
        c.room = i / perRoom;
        c.creator = i % perRoom == 0;
        // A room lives on the server its creator is at home on; its members are at home all over.
        c.home = c.creator ? c.room % nServers : i % nServers;
        NetClient::SetNickName("L" + std::to_string(i));
        NetClient::SetObjectFactory(factory);
        auto* go = GameObject::Create("Scene");
        auto* view = go->AddComponent<NetView>();
        // The same id in every world, so a call sent through FindView(1) arrives at the matching
        // scene object of the other clients.
        view->viewId = 1;
        NetClient::RegisterView(view);
        go->AddComponent<LobbySoakProbe>()->seen = &c.seen;
        const std::string roomName = "lobby-soak-" + std::to_string(c.room);
        // Runs on every connection to the master, but a creator with a recorded stay does not
        // create its room again. The other members join from the main loop.
        NetClient::callbacks().connectedToMaster.AddPermanent([&c, roomName] {
            if (c.creator && c.inRoom.empty()) {
                RoomOptions o;
                o.maxPlayers = 16;
                o.playerTtlMs = 10000;
                o.emptyRoomTtlMs = 30000;
                NetClient::CreateRoom(roomName, o);
            }
        });
        NetClient::callbacks().joinedRoom.AddPermanent([&c, &now] {
            c.inRoom.emplace_back(now(), -1);
            ++c.joins;
        });
        NetClient::callbacks().leftRoom.AddPermanent([&c, &now] {
            if (!c.inRoom.empty() && c.inRoom.back().second < 0) c.inRoom.back().second = now();
        });
        // A refused join is tried again after 0.3 s instead of the 2 s set when it was requested.
        NetClient::callbacks().joinRoomFailed.AddPermanent(
            [&c, &now](NetFailure, const std::string&) { c.nextJoinAt = now() + 0.3; });
        NetClient::ConnectUsingSettings({"6", "eu", servers[size_t(c.home)]});
    }
    // One lobby watcher per server.
    std::vector<std::unique_ptr<World>> watchers;
    for (int s = 0; s < nServers; ++s) {
        watchers.push_back(std::make_unique<World>());
        NetClient::SetNickName("W" + std::to_string(s));
        NetClient::callbacks().connectedToMaster.AddPermanent([] { NetClient::JoinLobby(); });
        NetClient::ConnectUsingSettings({"6", "eu", servers[size_t(s)]});
    }

    long long leaves = 0, frames = 0;
    double nextLeave = 5, nextSample = 3;
    std::map<std::string, double> disagreeSince;  // room: since when the watchers disagree
    // Room: what the watcher on the room's own server shows, and since when. A disagreement
    // counts from the later of its start and that watcher's last change, so a room that changes
    // again before the others caught up is measured from its latest change.
    std::map<std::string, std::pair<std::pair<int, bool>, double>> local;
    double worstDisagreement = 0;
    long long samples = 0, disagreeingSamples = 0;
    const double dt = 1.0 / 60;
    while (now() < seconds) {
        const double t = now();
        for (int i = 0; i < clients; ++i) {
            Member& c = cs[size_t(i)];
            // The static NetClient calls act on the current world, so this scope selects which
            // client they speak for.
            WorldScope scope(*c.world);
            const std::string roomName = "lobby-soak-" + std::to_string(c.room);
            const auto state = NetClient::state();
            // Connecting again waits until the earlier Disconnect has taken effect.
            if (c.rehome && state == NetClient::State::Disconnected) {
                c.rehome = false;
                NetClient::ConnectUsingSettings({"6", "eu", servers[size_t(c.home)]});
            } else if (!c.creator && state == NetClient::State::ConnectedToMaster && t >= c.nextJoinAt) {
                // Set before the request so that a join still under way is not requested again on
                // each pass.
                c.nextJoinAt = t + 2;
                NetClient::JoinRoom(roomName);
            }
            if (NetClient::inRoom()) {
                if (!c.shipMade) {
                    NetClient::Instantiate("Ship", {}, Quaternion::identity());
                    c.shipMade = true;
                }
                if (t >= c.nextSend) {
                    c.nextSend = t + 0.1;
                    ++c.seq;
                    NetClient::FindView(1)->RPC("Seq", RpcTarget::Others, {NetValue(i), NetValue(c.seq)});
                    sent.push_back({i, c.seq, c.room, t});
                }
            }
            c.world->Step(float(dt));
        }
        for (auto& w : watchers) w->Step(float(dt));
        // Twice a second a member leaves, goes home and joins its room again from there.
        if (t >= nextLeave) {
            nextLeave = t + 0.5;
            Member& c = cs[size_t(rng.Range(0, clients))];
            WorldScope scope(*c.world);
            // Creators never leave, which keeps each room on its creator's home server. A draw
            // that hits a creator or a member outside its room is skipped, so there can be fewer
            // than two leaves a second.
            if (!c.creator && NetClient::inRoom()) {
                NetClient::LeaveRoom();
                NetClient::Disconnect();
                c.rehome = true;
                c.shipMade = false;
                c.nextJoinAt = t + 0.5 + rng.value() * 1.5;
                ++leaves;
            }
        }
        // The watchers' lists, room by room: how long do they disagree?
        if (t >= nextSample) {
            nextSample = t + 0.05;
            ++samples;
            std::map<std::string, std::set<std::pair<int, bool>>> views;  // room: (players, open) seen
            std::map<std::string, int> listedBy;
            for (int s = 0; s < nServers; ++s) {
                WorldScope scope(*watchers[size_t(s)]);
                for (const auto& r : NetClient::roomList()) {
                    views[r.name].insert({r.playerCount, r.isOpen});
                    ++listedBy[r.name];
                    // Reads the number after the prefix: "lobby-soak-13" gives 13, which with 4
                    // servers lives on server 1, by the same modulo that gave the creator its
                    // home.
                    const int room = std::atoi(r.name.c_str() + std::string("lobby-soak-").size());
                    if (room % nServers != s) continue;
                    auto [it, fresh] = local.emplace(r.name, std::make_pair(std::make_pair(r.playerCount, r.isOpen), t));
                    // The time moves only when the count or the open flag changes, not on each
                    // sample.
                    if (!fresh && it->second.first != std::make_pair(r.playerCount, r.isOpen))
                        it->second = {{r.playerCount, r.isOpen}, t};
                }
            }
            bool any = false;
            for (const auto& [name, v] : views) {
                // Matching values are not enough: a room missing from one watcher's list also
                // counts as a disagreement.
                const bool agree = v.size() == 1 && listedBy[name] == nServers;
                if (agree) {
                    disagreeSince.erase(name);
                    continue;
                }
                any = true;
                // emplace leaves an existing entry alone, so the start of a running disagreement
                // is kept.
                auto [it, fresh] = disagreeSince.emplace(name, t);
                auto l = local.find(name);
                // If the disagreement began at 10.0 and the home watcher's entry changed at 10.4,
                // a sample at 10.9 counts 0.5 s, not 0.9 s.
                const double since = l == local.end() ? it->second : std::max(it->second, l->second.second);
                worstDisagreement = std::max(worstDisagreement, t - since);
            }
            // Rooms that no watcher lists any more are forgotten, or a later listing would be
            // measured from the old start.
            for (auto it = disagreeSince.begin(); it != disagreeSince.end();) {
                it = views.count(it->first) ? std::next(it) : disagreeSince.erase(it);
            }
            disagreeingSamples += any ? 1 : 0;
        }
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Gives calls still under way at least 0.6 s to arrive. Nothing new is sent, and the watchers
    // are not stepped, so their lists stay as the main loop left them.
    for (int k = 0; k < 120; ++k) {
        for (auto& c : cs) c.world->Step(float(dt));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double end = seconds;
    long long owed = 0, seen = 0;
    for (const Sent& s : sent) {
        // The last 2.5 s are left out because the 2 s delivery window would reach the end of the
        // run; in a 60 s run, calls after 57.5 do not count.
        if (s.at > end - 2.5) continue;
        if (!Covered(cs[size_t(s.sender)], s.at, s.at + 2.0, end + 10)) continue;
        for (int r = 0; r < clients; ++r) {
            const Member& to = cs[size_t(r)];
            // A receipt is owed only by a member settled in the room around the call. For one sent
            // at 20.0 it must have been in from 19.7 to 22.0, so a join at 19.8 or a leave at 21.5
            // owes nothing.
            if (r == s.sender || to.room != s.room || !Covered(to, s.at - 0.3, s.at + 2.0, end + 10)) continue;
            ++owed;
            seen += to.seen.count({s.sender, s.seq}) ? 1 : 0;
        }
    }
    int inRoomAtEnd = 0, joins = 0;
    std::vector<int> listed;
    for (auto& c : cs) {
        WorldScope scope(*c.world);
        inRoomAtEnd += NetClient::inRoom() ? 1 : 0;
        joins += c.joins;
    }
    for (auto& w : watchers) {
        WorldScope scope(*w);
        listed.push_back(int(NetClient::roomList().size()));
    }
    std::printf("lobby soak: %d servers, %d clients, %d rooms, %.0f s, %lld frames\n", nServers, clients, rooms,
                seconds, frames);
    std::printf("lobby soak: %d joins, %lld leaves and joins again from home, %d clients in a room at the end\n",
                joins, leaves, inRoomAtEnd);
    std::printf("lobby soak: reliable calls sent %zu; receipts owed %lld, seen %lld, lost %lld\n", sent.size(), owed,
                seen, owed - seen);
    std::printf("lobby soak: rooms listed per server at the end:");
    for (int n : listed) std::printf(" %d", n);
    std::printf("\nlobby soak: watchers disagreed about a room for %.2f s at most after its latest change (heartbeat %.2f s); %.1f%% of "
                "samples had a disagreement\n",
                worstDisagreement, heartbeat, samples ? 100.0 * double(disagreeingSamples) / double(samples) : 0.0);
    // Half a second of slack on top of the heartbeat: 1.5 s with the default.
    const bool consistent = worstDisagreement <= heartbeat + 0.5;
    bool allListed = true;
    for (int n : listed) allListed &= n == rooms;
    // owed > 0 keeps a run in which no call counted from passing. More than three quarters of the
    // clients must be in a room, over 192 of 256, since some may be between leaving and joining
    // again.
    return owed == seen && owed > 0 && consistent && allListed && inRoomAtEnd > clients * 3 / 4 ? 0 : 1;
}
