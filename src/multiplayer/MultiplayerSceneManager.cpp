/*
 * Runs a match scene from entry to the change of map. Awake reads the room, starts the clock and
 * puts the player in the spectator view; from there SpawnPlayer and DoSpawn launch a ship, and its
 * death leads back to Spectate. Meanwhile the Countdown coroutine watches the clock, and the
 * master client keeps up the number of bots. When time runs out, the master sends everyone to
 * Spectate, and LoadNextMap later writes the new match into the room and loads the intermission
 * scene.
 */
#include "multiplayer/MultiplayerSceneManager.h"

#include <algorithm>

#include "cockpit/camera/ViewpointManager.h"
#include "core/GameEvents.h"
#include "core/MultiplayerCalls.h"
#include "core/MultiplayerUtils.h"
#include "core/PlayerSaveState.h"
#include "flight/Bot.h"
#include "multiplayer/BotIds.h"
#include "multiplayer/BotRoster.h"
#include "multiplayer/IntraMp.h"
#include "multiplayer/MapInfo.h"
#include "multiplayer/MapVoting.h"
#include "multiplayer/MatchSceneRules.h"
#include "multiplayer/MultiplayerLoadout.h"
#include "multiplayer/NetProtocol.h"
#include "multiplayer/RoomProps.h"
#include "multiplayer/ShipData.h"
#include "multiplayer/VoiceControl.h"
#include "platform/engine/Log.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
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
        // Invoke, InvokeRepeating and the remote call find these methods by name, so the strings
        // must match those used further down.
        t.Bind("Spectate", &MultiplayerSceneManager::Spectate);
        t.Bind("SpawnPlayer", &MultiplayerSceneManager::SpawnPlayer);
        t.Bind("DoSpawn", &MultiplayerSceneManager::DoSpawn);
        t.Bind("EnableSpawnButton", &MultiplayerSceneManager::EnableSpawnButton);
        t.Bind("OnReturnToMenuClicked", &MultiplayerSceneManager::OnReturnToMenuClicked);
        t.Bind("LoadNextMap", &MultiplayerSceneManager::LoadNextMap);
        t.Bind("MaintainBotCount", &MultiplayerSceneManager::MaintainBotCount);
    });
}

void MultiplayerSceneManager::Awake() {
    if (!GameMode::inMultiplayer) {
        // A single-player stage in a match scene.
        plat::Destroy(gameObject());
        // Returns before instance is set; Start and OnDestroy compare against it and so do nothing
        // for this object.
        return;
    }
    PlayerSaveState::ResetToMultiplayerDefaults();
    PlayerSaveState::persist = false;
    instance = this;
    spawns = plat::GameObject::FindGameObjectsWithTag(kSpawnTag);
    DestroyMyShips();
    const plat::PropertyTable& room = NetClient::roomProperties();
    // The clock is started before the call to Spectate below, which puts the time left on the
    // screen.
    clock.Begin(room);
    minPlayers = RoomProps::Int(room, NetProtocol::kBots);
    if (roomCode && RoomProps::Has(room, NetProtocol::kRoomCode))
        roomCode->set_text("Room code: " + std::to_string(RoomProps::Int(room, NetProtocol::kRoomCode)));
    // The own ship's death sequence has begun: the pilot goes on watching the match.
    GameEvents::Get().shipDied.aftermath.Add(plat::Ref<plat::Object>(this), [this](const ShipDeath& d) {
        // The delay of 4 leaves time to see the ship's end. The handler checks instance, so a
        // manager that is no longer current doesn't react.
        if (d.pilot && GameMode::inMultiplayer && instance == this) Invoke("Spectate", 4);
    });
    Spectate();
}

void MultiplayerSceneManager::Start() {
    if (instance != this) return;
    StartCoroutine(Countdown());
    // This player's voice for the match, when voice chat is on.
    VoiceControl::Create();
    SpawnInitialBots();
    InvokeRepeating("MaintainBotCount", kFirstBotCheck, kBotCheckPeriod);
}

void MultiplayerSceneManager::SpawnInitialBots() {
    // One client fills the room, or each member would add its own set of bots.
    if (!NetClient::isMasterClient() || minPlayers <= 0) return;
    const plat::PropertyTable& room = NetClient::roomProperties();
    const std::string host = RoomProps::String(room, NetProtocol::kBotName);
    std::vector<std::string> given;
    if (!host.empty()) {
        SpawnBot(host);
        given.push_back(host);
    }
    // One place is left for a player: a minimum of 4 gives 3 bots here. A bot named by the room as
    // host comes on top of these.
    for (int i = 0; i < minPlayers - 1; ++i) {
        const std::string name = BotRoster::RandomName(given);
        // No name was available for this place, so it is left empty; MaintainBotCount can fill it
        // later.
        if (name.empty()) continue;
        SpawnBot(name);
        given.push_back(name);
    }
}

// Adds at most one bot per call, so a gap closes over several checks, and it never removes any.
// With a minimum of 4, 2 bots and 1 player make 3 and one bot is added; once the sum reaches 4,
// nothing happens. A room maximum of 0 sets no limit.
void MultiplayerSceneManager::MaintainBotCount() {
    if (!NetClient::isMasterClient() || MatchOver()) return;
    const std::vector<Bot*> bots = plat::FindObjectsOfType<Bot>();
    const int botCount = int(bots.size()), players = NetClient::playerCountInRoom();
    const int roomMax = NetClient::roomMaxPlayers();
    if (botCount + players >= minPlayers || (roomMax > 0 && botCount + players >= roomMax)) return;
    plat::Log::Info(plat::Format("Spawning bot: currently {0} bots, {1} players, need {2} min. Room max {3}", botCount,
                                 players, minPlayers, roomMax));
    const std::string name = BotRoster::NextName(bots);
    if (!name.empty()) SpawnBot(name);
}

void MultiplayerSceneManager::SpawnBot(const std::string& botName) {
    // Without any spawn point the bot starts around the origin, with no rotation.
    plat::GameObject* at = GetSpawnPoint();
    // Up to 80 m from the point: more bots than points start apart instead of inside each other
    // (two ships made in one place collide, stall and sit there); each point has 300 m clear.
    const plat::Vector3 p = (at ? at->transform()->position() : plat::Vector3{}) + plat::Random::insideUnitSphere() * 80;
    const plat::Quaternion r = at ? at->transform()->rotation() : plat::Quaternion::identity();
    // The room's copy changes only when the server echoes a write: names given out since then
    // are looked up here first, so two bots that draw one name share one id.
    int id = RoomProps::Int(pendingBotIds_, NetProtocol::BotIdKey(botName), 0);
    if (!BotIds::IsBotId(id)) {
        plat::PropertyTable writes;
        id = BotIds::IdFor(NetClient::roomProperties(), botName, plat::Random::generator(), writes);
        // Sent only if IdFor had something to write, which spares the room an empty update.
        if (!writes.empty()) NetClient::SetRoomProperties(writes);
        pendingBotIds_[NetProtocol::BotIdKey(botName)] = id;
    }
    // A room object, so the bot outlives its master and the next master flies it on.
    NetClient::InstantiateRoomObject(ShipData::kBotShip, p, r, ShipData::kGroup,
                                     ShipData::BotShip(ShipData::DrawBotPrimary(plat::Random::generator()), botName, id));
}

void MultiplayerSceneManager::OnDestroy() {
    if (instance != this) return;
    // Cleared before the ships go, so if their removal raises shipDied, the handler from Awake
    // finds another instance and schedules nothing.
    instance = nullptr;
    DestroyMyShips();
}

void MultiplayerSceneManager::DestroyMyShips() {
    // Collects everything tagged "Player", which can include other players' ships; DestroyOwnShips
    // sorts out which of them to remove.
    MatchSceneRules::DestroyOwnShips(plat::GameObject::FindGameObjectsWithTag("Player"));
}

// Reached in three ways: directly from Awake, by Invoke after the pilot's death, and as a remote
// call at the end of the match. The sender is 0 for the local ways, so they skip the permission
// check.
void MultiplayerSceneManager::Spectate() {
    if (auto* view = GetComponent<plat::NetView>(); view && view->messageInfo().sender != 0) {
        // A remote "Spectate": the master ends the match for everybody; nobody else may.
        if (!MultiplayerCalls::SenderMayCall("Spectate", view->messageInfo(), {})) return;
    }
    DestroyMyShips();
    // Must be set before ShowCountdown, which writes the time only while spectating.
    spectating_ = true;
    if (spectator) spectator->SetActive(true);
    if (spawnButton) spawnButton->interactable = false;
    Viewpoint::Manager::SetViewpointLocation(Viewpoint::Location::Spectator);
    ShowCountdown();
    Invoke("EnableSpawnButton", spawnEnableDelay);
}

void MultiplayerSceneManager::EnableSpawnButton() {
    // Checked when the delay is over, not when it began: if the match has ended in between, the
    // button stays off.
    if (spawnButton) spawnButton->interactable = !MatchOver();
}

void MultiplayerSceneManager::SpawnPlayer() {
    // Turned off at once, so a second press can't queue another DoSpawn during the delay.
    if (spawnButton) spawnButton->interactable = false;
    Invoke("DoSpawn", 1);
}

void MultiplayerSceneManager::DoSpawn() {
    if (MatchOver()) return;  // the match ended while the spawn was pending
    if (spectator) spectator->SetActive(false);
    spectating_ = false;
    // Turned off again, as an EnableSpawnButton scheduled by an earlier Spectate can have run
    // since SpawnPlayer.
    if (spawnButton) spawnButton->interactable = false;
    // Removes what is left of an earlier ship, so the player never flies two.
    DestroyMyShips();
    plat::GameObject* at = GetSpawnPoint();
    const plat::Vector3 p = at ? at->transform()->position() : plat::Vector3{};
    const plat::Quaternion r = at ? at->transform()->rotation() : plat::Quaternion::identity();
    const MultiplayerLoadout* loadout = MultiplayerLoadout::instance;
    // A scene without a loadout still spawns, in the default ship.
    const std::string ship = loadout ? loadout->ChosenShip(ShipData::kDefaultPlayerShip) : ShipData::kDefaultPlayerShip;
    NetClient::Instantiate(ship, p, r, ShipData::kGroup,
                           ShipData::PlayerShip(*PlayerSaveState::primaryWeaponPreferred,
                                                *PlayerSaveState::secondaryWeaponPreferred));
    Viewpoint::Manager::SetViewpointLocation(Viewpoint::Location::Pilot);
}

plat::GameObject* MultiplayerSceneManager::GetSpawnPoint() {
    if (spawns.empty()) return nullptr;
    // Shuffles the points in place, from the back: with 3 points, the last slot swaps with one of
    // slots 0 to 2, then slot 1 with one of slots 0 to 1. The search below thus tries them in
    // random order.
    for (size_t i = spawns.size(); i > 1; --i)
        std::swap(spawns[i - 1], spawns[size_t(plat::Random::Range(0, int(i)))]);
    for (plat::GameObject* s : spawns) {
        // A point is free if no collider on any layer lies within kSpawnClearance; trigger volumes
        // don't count.
        if (plat::Physics::OverlapSphere(s->transform()->position(), kSpawnClearance, ~0,
                                         plat::QueryTriggerInteraction::Ignore)
                .empty())
            return s;
    }
    // Every point is occupied, so the first after the shuffle is used, which is a random one.
    return spawns.front();
}

void MultiplayerSceneManager::OnReturnToMenuClicked() {
    // Done before leaving, while the networked ships can still be removed through the room.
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
            // Set before the message goes out and before the last delay starts, so that the rest
            // of the ending runs with the match marked as over.
            matchOver = true;
            // Written directly, because ShowCountdown skips the text for a player who is still
            // flying.
            if (timeRemainingText) timeRemainingText->set_text("0:00");
            if (NetClient::isMasterClient())
                MultiplayerCalls::Send(GetComponent<plat::NetView>(), "Spectate", {});
            // Scheduled by every peer, since each has its own ships to remove; postMatchDelay
            // leaves time to see the result.
            Invoke("LoadNextMap", postMatchDelay);
            // Ends the coroutine, so the ending runs once per match.
            co_return;
        }
        // Shorter than a second, so at a normal frame rate the display doesn't skip one.
        co_await plat::Wait::Seconds(0.75);
    }
}

void MultiplayerSceneManager::LoadNextMap() {
    DestroyMyShips();
    if (!NetClient::isMasterClient()) return;  // the master's load takes everyone along
    // The old match is cleared before the new properties and the level load, so its objects don't
    // carry over. No bots are listed; DestroyAll takes them with the rest.
    MatchSceneRules::ClearRoomForMapChange({});
    const MapVoting* voting = GetComponent<MapVoting>();
    // Without a MapVoting on this object the first map of the list is next.
    const std::string next = voting ? voting->GetNextMap() : MapInfo::Get().MapNames().front().first;
    NetClient::SetRoomProperties(MatchSceneRules::MapChangeProperties(int64_t(plat::WallClock::CurrentNow()), next,
                                                                 MatchSceneRules::IsBotRoom(NetClient::roomProperties()),
                                                                 NetProtocol::ServerNowMs()));
    // The level loaded below is the intermission scene, so the scene of the chosen map is noted
    // here first.
    IntraMp::levelToLoad = MapInfo::Get().SceneOf(next);
    NetClient::LoadLevel(NetProtocol::kIntermissionScene);
}
