#include "platform/net/NetView.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/net/NetClient.h"

namespace plat {

namespace {
RegisterType<NetView> reg("NetView", [](TypeBuilder<NetView>& t) { t.Field("viewId", &NetView::viewId); });
}

bool NetView::isMine() const {
    if (!NetClient::inRoom()) return false;
    int me = NetClient::localActorNumber();
    return owner_ == me || (owner_ == 0 && NetClient::isMasterClient());
}

void NetView::RPC(std::string_view method, RpcTarget target, NetArray args) {
    NetClient::SendRpc(this, method, target, 0, args);
}

void NetView::RPC(std::string_view method, int targetActor, NetArray args) {
    NetClient::SendRpc(this, method, RpcTarget::Player, targetActor, args);
}

void NetView::Awake() {
    NetClient::RegisterView(this);
}

void NetView::OnDestroy() {
    NetClient::UnregisterView(this);
}

}  // namespace plat
