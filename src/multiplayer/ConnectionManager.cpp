#include "multiplayer/ConnectionManager.h"

#include <string>

#include "multiplayer/MultiplayerSceneManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void ConnectionManager::Register(plat::TypeRegistry& types) {
    plat::Register<ConnectionManager>(types, nullptr);
}

void ConnectionManager::Awake() {
    if (!instance) instance = this;
}

void ConnectionManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ConnectionManager::GoOffline() {
    MultiplayerSceneManager::inMultiplayer = false;
    if (wantOnline) {
        wantOnline = false;
        plat::Log::Info(std::string("ConnectionManager wanting to go offline (connecting ") +
                        TrueFalse(connecting) + " disconnecting " + TrueFalse(disconnecting) + ")");
    }
    OnConnectionStateChanged.Raise();
}
