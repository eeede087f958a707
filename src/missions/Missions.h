#pragma once
// The mission registry: the sink of the game events, which it forwards to the current stage.
// So far also its creation and the menu entry; starting, continuing and leaving missions come
// with the mission flow.
#include <string>

#include "flight/Team.h"
#include "platform/engine/PerWorld.h"

class Enemy;
class LocationTrigger;
class Mission;
class Weapon;

class Missions {
public:
    static inline plat::PerWorld<Missions*> instance{nullptr};  // absent until the registry is set up

    Mission* currentMission = nullptr;

    // Creates the registry once. No mission is registered yet.
    static void Init();
    static void EnteredMenu();
    void ClearCurrentMission() { currentMission = nullptr; }

    // An entity entered a location trigger volume.
    void OnLocationTrigger(Enemy* e, LocationTrigger* lt);

    // The player's ship died. Not forwarded to a stage yet: logged as an error.
    void OnPlayerKilled();

    // Combat events. Virtual so that a test can stand in for the registry. Not forwarded to a
    // stage yet.
    virtual ~Missions() = default;
    virtual void OnFriendDamaged(Enemy* e);                // the player's shot hit a friend
    virtual void OnEnemyKilled(Enemy* e, Team byTeam);     // a friend or enemy died; side of most damage
    virtual void OnOutOfAmmo(Weapon* w);                   // a shot spent a weapon's last round

    // Not available yet: logged as an error, nothing happens.
    static void StartMission(const std::string& title);
    static void ReturnToMenu();
};
