#pragma once
// A room member as the client sees it.
#include <string>

#include "platform/net/PropertyTable.h"

namespace plat {

struct NetPlayer {
    int actorNumber = 0;
    std::string nickName;
    bool isLocal = false;
    bool isInactive = false;  // dropped; may rejoin within the room's player time to live
    PropertyTable customProperties;
};

}  // namespace plat
