#include "flight/Bot.h"

#include "platform/engine/data/TypeRegistry.h"

void Bot::Register(plat::TypeRegistry& types) {
    plat::Register<Bot>(types, [](plat::TypeBuilder<Bot>& t) { t.Field("id", &Bot::id); });
}
