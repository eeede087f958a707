#pragma once
// The match scene manager: one per match scene, beside the map vote under one network identity.
// It reads the room's settings, puts the player into the spectator view, spawns the player's
// ship, counts the match down on the server's clock, ends the match for everybody (the master's
// call) and moves the room on to the next map through the intermission. Outside a match (a
// single-player stage in the same scene) it removes itself.
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "multiplayer/MatchClock.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"
#include "platform/net/PropertyTable.h"

namespace plat {
class Button;
class Text;
}  // namespace plat

class MultiplayerSceneManager : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MultiplayerSceneManager)

    static constexpr const char* kSpawnTag = "PlayerSpawn_Multiplayer";
    static constexpr float kSpawnClearance = 300;  // metres free of colliders around a spawn

    // The same flag as GameMode's, under the name the match code uses.
    static inline plat::PerWorld<bool>& inMultiplayer = GameMode::inMultiplayer;
    // The running match manager; none outside a match scene.
    static inline plat::PerWorld<MultiplayerSceneManager*> instance{nullptr};

    std::vector<plat::GameObject*> spawns;
    plat::Ref<plat::GameObject> spectator;  // the spectator view and its UI
    plat::Ref<plat::Button> spawnButton;
    plat::Ref<plat::Text> timeRemainingText, roomCode;
    float spawnEnableDelay = 3;
    float postMatchDelay = 10;
    int minPlayers = 0;
    MatchClock clock;
    bool matchOver = false;  // the countdown reached zero here

    // Own ships go; the spectator view comes; the spawn button after `spawnEnableDelay`. The
    // remote "Spectate" is taken from the master client only.
    void Spectate();
    void SpawnPlayer();
    void DoSpawn();
    void EnableSpawnButton();
    double TimeRemaining() const { return clock.Remaining(); }
    bool MatchOver() const { return TimeRemaining() <= 0; }
    void OnReturnToMenuClicked();
    void LoadNextMap();
    plat::GameObject* GetSpawnPoint();
    static void DestroyMyShips();
    // The master keeps the room at `minPlayers` pilots: the first bots at the start, then at
    // most one more per call (3 s after the start, then every 5 s), a destroyed bot's name first.
    void SpawnInitialBots();
    void MaintainBotCount();
    void SpawnBot(const std::string& botName);
    static constexpr float kFirstBotCheck = 3, kBotCheckPeriod = 5;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    plat::Routine Countdown();
    void ShowCountdown();
    bool spectating_ = false;
    plat::PropertyTable pendingBotIds_;  // "bot <name>" to id, as written this match
};
