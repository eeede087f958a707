#include "flight/OtherPlayer.h"

#include "platform/engine/data/TypeRegistry.h"

void OtherPlayer::Register(plat::TypeRegistry& types) {
    plat::Register<OtherPlayer>(types);
}
