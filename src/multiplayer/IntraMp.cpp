/*
 * Moves a room on from the intermission by having its master client load the next scene after a
 * delay. Start arms the timer on the current master, and the master-switch callback arms it on a
 * successor; both end in LoadNext.
 */
#include "multiplayer/IntraMp.h"

#include "multiplayer/MapInfo.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"

using plat::NetClient;

void IntraMp::Register(plat::TypeRegistry& types) {
    plat::Register<IntraMp>(types, [](plat::TypeBuilder<IntraMp>& t) { t.Bind("LoadNext", &IntraMp::LoadNext); });
}

void IntraMp::Start() {
    NetClient::callbacks().masterClientSwitched.Add(plat::Ref<plat::Object>(this), [this](const plat::NetPlayer& p) {
        if (p.isLocal && !loading_) Invoke("LoadNext", NetProtocol::kIntermissionSeconds);
    });
    if (NetClient::inRoom() && NetClient::isMasterClient()) Invoke("LoadNext", NetProtocol::kIntermissionSeconds);
}

void IntraMp::LoadNext() {
    // Checked again when the timer fires, since the room or the master role may be gone by then.
    // The loading_ flag stops a second timer from loading twice.
    if (loading_ || !NetClient::inRoom() || !NetClient::isMasterClient()) return;
    // A new master never saw the old one's choice: the room's map says it.
    std::string scene = *levelToLoad;
    if (scene.empty()) scene = MapInfo::Get().SceneOf(RoomProps::String(NetClient::roomProperties(), NetProtocol::kMap));
    if (scene.empty()) scene = MapInfo::Get().MapNames().front().second;
    loading_ = true;
    // Cleared because the value outlives this component and would otherwise decide the next
    // intermission too.
    levelToLoad = std::string();
    NetClient::LoadLevel(scene);
}
