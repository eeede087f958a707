/*
 * Registers the component type with no fields, as it holds none.
 */
#include "multiplayer/BotManager.h"

#include "platform/engine/data/TypeRegistry.h"

void BotManager::Register(plat::TypeRegistry& types) {
    plat::Register<BotManager>(types);
}
