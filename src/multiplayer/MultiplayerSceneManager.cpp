#include "multiplayer/MultiplayerSceneManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

void MultiplayerSceneManager::Register(plat::TypeRegistry& types) {
    plat::Register<MultiplayerSceneManager>(types, [](plat::TypeBuilder<MultiplayerSceneManager>& t) {
        t.Bind("Spectate", &MultiplayerSceneManager::Spectate);
    });
}

void MultiplayerSceneManager::Awake() {
    instance = this;
}

void MultiplayerSceneManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MultiplayerSceneManager::Spectate() {
    plat::Log::Error("MultiplayerSceneManager.Spectate on '" + gameObject()->name() +
                     "': the match flow is not built yet");
}
