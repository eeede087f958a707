/*
 * Registers the networking component type, NetView, with the registry it is given.
 */
#include "platform/net/NetTypes.h"

#include "platform/net/NetView.h"

namespace plat {

void RegisterNetTypes(TypeRegistry& types) {
    NetView::Register(types);
}

}  // namespace plat
