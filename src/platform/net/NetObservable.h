#pragma once
// A component whose state its view streams: the owner writes, the other copies read.
#include "platform/net/NetMessageInfo.h"

namespace plat {

class NetStream;

class NetObservable {
public:
    virtual ~NetObservable() = default;
    virtual void OnNetSerialize(NetStream& stream, const NetMessageInfo& info) = 0;
};

}  // namespace plat
