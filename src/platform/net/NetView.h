#pragma once
// The network identity of an object: its view id, its owner, the data it was instantiated with,
// its remote-call methods and the state stream of its observed component.
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/data/Value.h"
#include "platform/net/NetMessageInfo.h"
#include "platform/net/NetMessages.h"
#include "platform/net/NetObservable.h"

namespace plat {

class NetView : public Behaviour {
public:
    KORVANE_COMPONENT(NetView)

    // Scene views carry their id in the scene; networked instantiation assigns the others.
    int viewId = 0;
    // The component whose state streams (owner writes, copies read), or none.
    NetObservable* observed = nullptr;

    int ownerActor() const { return owner_; }  // 0: the room's, run by the master client
    bool isMine() const;
    bool isSceneView() const { return viewId > 0 && viewId < kRoomObjectMin && !networked_; }
    bool isRoomObject() const { return owner_ == 0; }
    bool isNetworked() const { return networked_; }  // made by a networked instantiation
    const NetArray& instantiationData() const { return data_; }
    // A networked instantiation set the id, owner and data, after the object woke (raised once,
    // within the instantiation, before the object starts).
    Event<> identitySet;
    int group() const { return group_; }

    // Remote calls land on the methods the object's component types bind by name, as for any
    // call by name. While one runs, this says who sent it.
    const NetMessageInfo& messageInfo() const { return info_; }

    void RPC(std::string_view method, RpcTarget target, NetArray args = {});
    void RPC(std::string_view method, int targetActor, NetArray args = {});

    void Awake() override;
    void OnDestroy() override;

    // --- used by NetClient ---
    static constexpr int kRoomObjectMin = 10000;
    int owner_ = 0;
    bool networked_ = false;
    int group_ = 0;
    NetArray data_;
    uint32_t sendSequence_ = 0;
    uint32_t lastReceived_ = 0;
    bool received_ = false;
    NetArray stream_;

    // Runs a call on the first component that has the method. A call to an unknown method, or
    // with the wrong count or types, is logged and dropped.
    void Receive(std::string_view method, const NetArray& args, const NetMessageInfo& info);

private:
    NetMessageInfo info_;
    std::vector<Value> args_;
};

}  // namespace plat
