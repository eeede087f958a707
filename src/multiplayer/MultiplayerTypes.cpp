#include "multiplayer/MultiplayerTypes.h"

#include "multiplayer/ConnectionManager.h"
#include "multiplayer/MultiplayerEventLog.h"
#include "multiplayer/MultiplayerSceneManager.h"
#include "multiplayer/MultiplayerScoring.h"
#include "platform/engine/data/TypeRegistry.h"

void RegisterMultiplayerTypes(plat::TypeRegistry& types) {
    ConnectionManager::Register(types);
    MultiplayerSceneManager::Register(types);
    MultiplayerEventLog::Register(types);
    MultiplayerScoring::Register(types);
}
