/*
 * Ties a game object to the network client. Awake and OnDestroy register and unregister the view,
 * and outgoing calls go to NetClient with the view attached. An incoming call passes through
 * Receive, which finds the component method by name, converts and checks the arguments, then runs
 * it under World::Guard.
 */
#include "platform/net/NetView.h"

#include "platform/engine/data/Format.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/Method.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/net/NetClient.h"

namespace plat {

bool NetView::isMine() const {
    if (!NetClient::inRoom()) return false;
    int me = NetClient::localActorNumber();
    // Owner 0 marks a room object, which belongs to whichever client is master at the moment. When
    // the master changes, the answer changes with it while owner_ stays 0.
    return owner_ == me || (owner_ == 0 && NetClient::isMasterClient());
}

void NetView::RPC(std::string_view method, RpcTarget target, NetArray args) {
    NetClient::SendRpc(this, method, target, 0, args);
}

void NetView::RPC(std::string_view method, int targetActor, NetArray args) {
    NetClient::SendRpc(this, method, RpcTarget::Player, targetActor, args);
}

namespace {

// The types a call by name takes; bytes and arrays travel in streams and instantiation data only.
bool ToValue(const NetValue& n, Value& v) {
    switch (n.type()) {
        case NetType::Int:
            v = *n.get<int>();
            return true;
        case NetType::Long:
            v = *n.get<int64_t>();
            return true;
        case NetType::Float:
            v = *n.get<float>();
            return true;
        case NetType::Bool:
            v = *n.get<bool>();
            return true;
        case NetType::String:
            v = *n.get<std::string>();
            return true;
        case NetType::Vector3:
            v = *n.get<Vector3>();
            return true;
        case NetType::Quaternion:
            v = *n.get<Quaternion>();
            return true;
        default:
            return false;
    }
}

}  // namespace

void NetView::Receive(std::string_view method, const NetArray& args, const NetMessageInfo& info) {
    GameObject* go = gameObject();
    if (!go) return;
    for (Component* c : go->GetComponents<Component>()) {
        const Method* m = c->FindMethod(method);
        // Only a missing name moves the search on. Once a component has the method, bad arguments
        // end the call, even if a later component has a method of that name that would accept
        // them.
        if (!m) continue;
        // Reused, and copied out before the call, so a call that sends another one is safe.
        args_.resize(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            if (!ToValue(args[i], args_[i])) {
                Log::Warning(
                    Format("Remote call \"{0}\" on view {1} from actor {2} dropped: argument {3} is {4}",
                           method, viewId, info.sender, i + 1, NetValue::TypeName(args[i].type())));
                return;
            }
        }
        // Mismatch returns an empty string when the arguments fit, otherwise the text for the log.
        if (std::string wrong = m->Mismatch(args_); !wrong.empty()) {
            Log::Warning(Format("Remote call on view {0} from actor {1} dropped: {2}.{3}", viewId,
                                info.sender, c->methods().typeName, wrong));
            return;
        }
        std::vector<Value> callArgs;
        callArgs.swap(args_);
        // Calls can nest: a method may cause another Receive on this view before it returns.
        // Restoring the saved info lets the outer method still read its own sender from
        // messageInfo() afterwards.
        NetMessageInfo saved = info_;
        info_ = info;
        World::Guard(c, m->name.c_str(), [&] { m->call(*c, callArgs); });
        info_ = saved;
        // Hands the buffer back so its capacity serves the next call. If a nested call has already
        // left its own buffer in args_, that one stays and this one is freed.
        if (args_.empty()) args_.swap(callArgs);
        return;
    }
    Log::Warning(Format("Remote call \"{0}\" on view {1} from actor {2} dropped: no such method", method,
                        viewId, info.sender));
}

void NetView::Awake() {
    NetClient::RegisterView(this);
}

void NetView::OnDestroy() {
    NetClient::UnregisterView(this);
}

void NetView::Register(TypeRegistry& types) {
    // Exposes viewId by name as a field of the type, which is how a scene view can carry its id in
    // scene data.
    plat::Register<NetView>(types, [](TypeBuilder<NetView>& t) { t.Field("viewId", &NetView::viewId); });
}

}  // namespace plat
