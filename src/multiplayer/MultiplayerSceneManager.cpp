#include "multiplayer/MultiplayerSceneManager.h"

#include "core/GameEvents.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

void MultiplayerSceneManager::Register(plat::TypeRegistry& types) {
    plat::Register<MultiplayerSceneManager>(types, [](plat::TypeBuilder<MultiplayerSceneManager>& t) {
        t.Bind("Spectate", &MultiplayerSceneManager::Spectate);
    });
}

void MultiplayerSceneManager::Awake() {
    instance = this;
    // The own ship's death sequence has begun: the pilot goes on watching the match.
    GameEvents::Get().shipDied.aftermath.Add(plat::Ref<plat::Object>(this), [this](const ShipDeath& d) {
        if (d.pilot && GameMode::inMultiplayer && instance == this) Invoke("Spectate", 4);
    });
}

void MultiplayerSceneManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MultiplayerSceneManager::Spectate() {
    plat::Log::Error("MultiplayerSceneManager.Spectate on '" + gameObject()->name() +
                     "': the match flow is not built yet");
}
