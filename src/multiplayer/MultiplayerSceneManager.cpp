#include "multiplayer/MultiplayerSceneManager.h"

#include <algorithm>

#include "cockpit/camera/ViewpointManager.h"
#include "core/GameEvents.h"
#include "core/MultiplayerCalls.h"
#include "core/MultiplayerUtils.h"
#include "core/PlayerSaveState.h"
#include "multiplayer/IntraMp.h"
#include "multiplayer/MapInfo.h"
#include "multiplayer/MapVoting.h"
#include "multiplayer/MatchRules.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "multiplayer/ShipData.h"
#include "multiplayer/VoiceControl.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Random.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using plat::NetClient;

void MultiplayerSceneManager::Register(plat::TypeRegistry& types) {
    plat::Register<MultiplayerSceneManager>(types, [](plat::TypeBuilder<MultiplayerSceneManager>& t) {
        t.Field("spectator", &MultiplayerSceneManager::spectator);
        t.Field("spawnButton", &MultiplayerSceneManager::spawnButton);
        t.Field("timeRemainingText", &MultiplayerSceneManager::timeRemainingText);
        t.Field("roomCode", &MultiplayerSceneManager::roomCode);
        t.Field("spawnEnableDelay", &MultiplayerSceneManager::spawnEnableDelay);
        t.Field("postMatchDelay", &MultiplayerSceneManager::postMatchDelay);
        t.Bind("Spectate", &MultiplayerSceneManager::Spectate);
        t.Bind("SpawnPlayer", &MultiplayerSceneManager::SpawnPlayer);
        t.Bind("DoSpawn", &MultiplayerSceneManager::DoSpawn);
        t.Bind("EnableSpawnButton", &MultiplayerSceneManager::EnableSpawnButton);
        t.Bind("OnReturnToMenuClicked", &MultiplayerSceneManager::OnReturnToMenuClicked);
        t.Bind("LoadNextMap", &MultiplayerSceneManager::LoadNextMap);
    });
}

void MultiplayerSceneManager::Awake() {
    if (!GameMode::inMultiplayer) {
        // A single-player stage in a match scene.
        plat::Destroy(gameObject());
        return;
    }
    PlayerSaveState::ResetToMultiplayerDefaults();
    PlayerSaveState::persist = false;
    instance = this;
    spawns = plat::GameObject::FindGameObjectsWithTag(kSpawnTag);
    DestroyMyShips();
    const plat::PropertyTable& room = NetClient::roomProperties();
    clock.Begin(room);
    minPlayers = RoomProps::Int(room, NetProtocol::kBots);
    if (roomCode && RoomProps::Has(room, NetProtocol::kRoomCode))
        roomCode->set_text("Room code: " + std::to_string(RoomProps::Int(room, NetProtocol::kRoomCode)));
    // The own ship's death sequence has begun: the pilot goes on watching the match.
    GameEvents::Get().shipDied.aftermath.Add(plat::Ref<plat::Object>(this), [this](const ShipDeath& d) {
        if (d.pilot && GameMode::inMultiplayer && instance == this) Invoke("Spectate", 4);
    });
    Spectate();
}

void MultiplayerSceneManager::Start() {
    if (instance != this) return;
    StartCoroutine(Countdown());
    // This player's voice for the match, when voice chat is on.
    VoiceControl::Create();
}

void MultiplayerSceneManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    DestroyMyShips();
}

void MultiplayerSceneManager::DestroyMyShips() {
    MatchRules::DestroyOwnShips(plat::GameObject::FindGameObjectsWithTag("Player"));
}

void MultiplayerSceneManager::Spectate() {
    if (auto* view = GetComponent<plat::NetView>(); view && view->messageInfo().sender != 0) {
        // A remote "Spectate": the master ends the match for everybody; nobody else may.
        if (!MultiplayerCalls::SenderMayCall("Spectate", view->messageInfo(), {})) return;
    }
    DestroyMyShips();
    spectating_ = true;
    if (spectator) spectator->SetActive(true);
    if (spawnButton) spawnButton->interactable = false;
    Viewpoint::Manager::SetViewpointLocation(Viewpoint::Location::Spectator);
    ShowCountdown();
    Invoke("EnableSpawnButton", spawnEnableDelay);
}

void MultiplayerSceneManager::EnableSpawnButton() {
    if (spawnButton) spawnButton->interactable = !MatchOver();
}

void MultiplayerSceneManager::SpawnPlayer() {
    if (spawnButton) spawnButton->interactable = false;
    Invoke("DoSpawn", 1);
}

void MultiplayerSceneManager::DoSpawn() {
    if (MatchOver()) return;  // the match ended while the spawn was pending
    if (spectator) spectator->SetActive(false);
    spectating_ = false;
    if (spawnButton) spawnButton->interactable = false;
    DestroyMyShips();
    plat::GameObject* at = GetSpawnPoint();
    const plat::Vector3 p = at ? at->transform()->position() : plat::Vector3{};
    const plat::Quaternion r = at ? at->transform()->rotation() : plat::Quaternion::identity();
    NetClient::Instantiate(ShipData::kDefaultPlayerShip, p, r, ShipData::kGroup,
                           ShipData::PlayerShip(*PlayerSaveState::primaryWeaponPreferred,
                                                *PlayerSaveState::secondaryWeaponPreferred));
    Viewpoint::Manager::SetViewpointLocation(Viewpoint::Location::Pilot);
}

plat::GameObject* MultiplayerSceneManager::GetSpawnPoint() {
    if (spawns.empty()) return nullptr;
    for (size_t i = spawns.size(); i > 1; --i)
        std::swap(spawns[i - 1], spawns[size_t(plat::Random::Range(0, int(i)))]);
    for (plat::GameObject* s : spawns) {
        if (plat::Physics::OverlapSphere(s->transform()->position(), kSpawnClearance, ~0,
                                         plat::QueryTriggerInteraction::Ignore)
                .empty())
            return s;
    }
    return spawns.front();
}

void MultiplayerSceneManager::OnReturnToMenuClicked() {
    DestroyMyShips();
    MultiplayerUtils::ReturnToMenu();
}

void MultiplayerSceneManager::ShowCountdown() {
    if (timeRemainingText && spectating_) timeRemainingText->set_text(MatchClock::Countdown(TimeRemaining()));
}

plat::Routine MultiplayerSceneManager::Countdown() {
    for (;;) {
        ShowCountdown();
        if (TimeRemaining() <= 0) {
            matchOver = true;
            if (timeRemainingText) timeRemainingText->set_text("0:00");
            if (NetClient::isMasterClient())
                MultiplayerCalls::Send(GetComponent<plat::NetView>(), "Spectate", {});
            Invoke("LoadNextMap", postMatchDelay);
            co_return;
        }
        co_await plat::Wait::Seconds(0.75);
    }
}

void MultiplayerSceneManager::LoadNextMap() {
    DestroyMyShips();
    if (!NetClient::isMasterClient()) return;  // the master's load takes everyone along
    MatchRules::ClearRoomForMapChange({});
    const MapVoting* voting = GetComponent<MapVoting>();
    const std::string next = voting ? voting->GetNextMap() : MapInfo::Get().MapNames().front().first;
    NetClient::SetRoomProperties(MatchRules::MapChangeProperties(int64_t(plat::WallClock::CurrentNow()), next,
                                                                 MatchRules::IsBotRoom(NetClient::roomProperties()),
                                                                 NetProtocol::ServerNowMs()));
    IntraMp::levelToLoad = MapInfo::Get().SceneOf(next);
    NetClient::LoadLevel(NetProtocol::kIntermissionScene);
}
