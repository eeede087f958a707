// Soak run of the room server (not part of CI; tools/soak_net.sh drives it): 64 clients in
// 8 rooms over UDP for a while, each streaming its ship and sending reliable calls, with
// abrupt drops and rejoins. Reports reliable calls sent, the receipts owed (to members that
// stayed in the room around the send), the receipts seen and the ones lost.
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

struct Receipts {
    std::set<std::pair<int, int>> seen;  // (sender client, sequence)
};

class SoakProbe : public Behaviour, public NetObservable {
public:
    KORVANE_COMPONENT(SoakProbe)
    void Awake() override { GetComponent<NetView>()->observed = this; }
    void Seq(int sender, int seq) {
        if (receipts) receipts->seen.insert({sender, seq});
    }
    void OnNetSerialize(NetStream& s, const NetMessageInfo&) override {
        if (s.isWriting()) {
            s.SendNext(pose);
        } else {
            s.ReceiveNext(pose);
        }
    }
    Vector3 pose;
    Receipts* receipts = nullptr;
};
RegisterType<SoakProbe> reg("SoakProbe", [](TypeBuilder<SoakProbe>& t) { t.Bind("Seq", &SoakProbe::Seq); });

struct Sent {
    int sender, seq, room;
    double at;
};

struct Client {
    std::unique_ptr<World> world;
    EnetTransport* link = nullptr;
    int room = 0;
    bool down = false;
    double rejoinAt = 0;
    std::vector<std::pair<double, double>> inRoom;  // intervals, the last open while in
    Receipts receipts;
    SoakProbe* scene = nullptr;
    int seq = 0;
    double nextSend = 0;
    bool shipMade = false;
};

bool Covered(const Client& c, double from, double to, double end) {
    for (auto [a, b] : c.inRoom) {
        double bb = b < 0 ? end : b;
        if (a <= from && bb >= to) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    plat::RegisterNetTypes(plat::TypeRegistry::Instance());
    std::string address = "127.0.0.1:5056";
    double seconds = 60;
    int clients = 64, rooms = 8;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--address") address = argv[i + 1];
        if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        if (a == "--clients") clients = std::atoi(argv[i + 1]);
        if (a == "--rooms") rooms = std::atoi(argv[i + 1]);
    }
    int perRoom = clients / rooms;
    Rng rng(42);
    std::vector<Client> cs(static_cast<size_t>(clients));
    std::vector<Sent> sent;
    auto t0 = SteadyClock::now();
    auto now = [&] { return std::chrono::duration<double>(SteadyClock::now() - t0).count(); };

    for (int i = 0; i < clients; ++i) {
        Client& c = cs[size_t(i)];
        c.world = std::make_unique<World>();
        c.room = i / perRoom;
        NetClient::SetNickName("S" + std::to_string(i));
        NetClient::SetTransportFactory([&c](const std::string& a) -> std::unique_ptr<NetTransport> {
            auto t = EnetTransport::Connect(a);
            c.link = t.get();
            return t;
        });
        NetClient::SetObjectFactory([](const std::string& n, const Vector3&, const Quaternion&) {
            auto* go = GameObject::Create(n);
            go->AddComponent<NetView>();
            go->AddComponent<SoakProbe>();
            return go;
        });
        auto* go = GameObject::Create("Scene");
        auto* view = go->AddComponent<NetView>();
        view->viewId = 1;
        NetClient::RegisterView(view);
        c.scene = go->AddComponent<SoakProbe>();
        c.scene->receipts = &c.receipts;
        std::string roomName = "soak-" + std::to_string(c.room);
        bool creator = i % perRoom == 0;
        NetClient::callbacks().connectedToMaster.AddPermanent([&c, roomName, creator] {
            if (c.down) return;
            if (creator) {
                RoomOptions o;
                o.maxPlayers = 16;
                o.playerTtlMs = 10000;
                o.emptyRoomTtlMs = 20000;
                NetClient::CreateRoom(roomName, o);
            }
        });
        NetClient::callbacks().joinedRoom.AddPermanent([&c, &now] { c.inRoom.emplace_back(now(), -1); });
        NetClient::callbacks().leftRoom.AddPermanent([&c, &now] {
            if (!c.inRoom.empty() && c.inRoom.back().second < 0) c.inRoom.back().second = now();
        });
        NetClient::callbacks().joinRoomFailed.AddPermanent(
            [roomName](NetFailure, const std::string&) { NetClient::JoinRoom(roomName); });
        NetClient::callbacks().disconnected.AddPermanent([&c](NetDisconnectCause) { c.link = nullptr; });
        NetClient::ConnectUsingSettings({"6", "eu", address});
    }

    long long drops = 0, rejoins = 0, frames = 0;
    double nextDrop = 5;
    const double dt = 1.0 / 60;
    while (now() < seconds) {
        double t = now();
        for (int i = 0; i < clients; ++i) {
            Client& c = cs[size_t(i)];
            WorldScope scope(*c.world);
            std::string roomName = "soak-" + std::to_string(c.room);
            if (!c.down && NetClient::state() == NetClient::State::ConnectedToMaster && i % perRoom != 0 &&
                t > 1) {
                NetClient::JoinRoom(roomName);
            }
            if (c.down && t >= c.rejoinAt) {
                c.down = false;
                ++rejoins;
                NetClient::ReconnectAndRejoin();
            }
            if (NetClient::inRoom() && !c.down) {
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
        // Every second or so a member somewhere drops without a goodbye and comes back later.
        if (t >= nextDrop) {
            nextDrop = t + 1.0;
            Client& victim = cs[size_t(rng.Range(0, clients))];
            if (!victim.down && victim.link) {
                WorldScope scope(*victim.world);
                if (NetClient::inRoom()) {
                    victim.link->Abandon();
                    victim.down = true;
                    victim.shipMade = true;  // its ship waits in the room for it
                    victim.rejoinAt = t + 0.5 + rng.value() * 3;
                    ++drops;
                }
            }
        }
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Let the last calls land.
    for (int k = 0; k < 120; ++k) {
        for (auto& c : cs) c.world->Step(float(dt));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    double end = seconds;
    long long owed = 0, seen = 0;
    for (const Sent& s : sent) {
        if (s.at > end - 2.5) continue;
        const Client& from = cs[size_t(s.sender)];
        if (!Covered(from, s.at, s.at + 2.0, end + 10)) continue;
        for (int r = 0; r < clients; ++r) {
            const Client& to = cs[size_t(r)];
            if (r == s.sender || to.room != s.room || !Covered(to, s.at - 0.3, s.at + 2.0, end + 10))
                continue;
            ++owed;
            seen += to.receipts.seen.count({s.sender, s.seq}) ? 1 : 0;
        }
    }
    int inRoomAtEnd = 0;
    for (auto& c : cs) {
        WorldScope scope(*c.world);
        inRoomAtEnd += NetClient::inRoom() ? 1 : 0;
    }
    std::printf("soak: %d clients, %d rooms, %.0f s, %lld frames\n", clients, rooms, seconds, frames);
    std::printf("soak: %lld abrupt drops, %lld rejoins, %d clients in a room at the end\n", drops, rejoins,
                inRoomAtEnd);
    std::printf("soak: reliable calls sent %zu; receipts owed %lld, seen %lld, lost %lld\n", sent.size(),
                owed, seen, owed - seen);
    return owed == seen ? 0 : 1;
}
