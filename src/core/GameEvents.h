#pragma once
// The reports that cross the game's subsystems. Flight, cockpit and ai raise them; the mission
// flow, the match's scoring and the player ship's death sequence listen. Raising a report needs
// nothing from the folders that listen, so the lower folders never include the higher ones.
// One set per world, reached through GameEvents::Get().
#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Event.h"

enum class Team : int;
enum class EnemyType : int;
class AI_FollowPath;
class AI_TurnTo;
class Chatter;
class Enemy;
class Health;
class HyperDrive;
class LocationTrigger;
class Pickup;
class PlayerMovement;
class ShipFacingMe;
class Weapon;
class radarTracked;

// A ship (or any entity with health) whose health crossed zero.
struct ShipDeath {
    Health* health = nullptr;  // the dead entity's
    Enemy* victim = nullptr;   // its registry entry; null for an entity without one
    EnemyType type{};          // the victim's kind (Unknown without an entry)
    Team side{};               // the dead entity's side
    Team mostDamageBy{};       // the side that dealt it the most damage (Neutral when none)
    int killer = 0;            // the shooter of the fatal hit (0: the environment or single player)
    int victimId = 0;          // the owning actor, or the bot's id
    bool isBot = false;
    bool ownedHere = false;    // a networked ship this peer owns
    // The player's own ship: the pilot that starts its death sequence; null when none starts
    // (its controls were off, or the mission had already ended).
    PlayerMovement* pilot = nullptr;
};

// Handlers of a death run in three rounds, in this order whatever the order they subscribed in:
// the mission first (its stage may fail or advance on it), then the match's score, then the death
// sequence and anything else that only shows the death.
class ShipDiedEvent {
public:
    plat::Event<const ShipDeath&> mission;
    plat::Event<const ShipDeath&> scoring;
    plat::Event<const ShipDeath&> aftermath;

    void Raise(const ShipDeath& d) {
        mission.Raise(d);
        scoring.Raise(d);
        aftermath.Raise(d);
    }
};

class GameEvents {
public:
    static GameEvents& Get();

    ShipDiedEvent shipDied;
    plat::Event<Enemy*> friendDamaged;  // the player's shot hit a friendly ship
    plat::Event<int, int> friendlyFire;  // in a match, this peer's shot hit a team-mate (shooter, victim)
    plat::Event<Weapon*> outOfAmmo;     // a shot spent a weapon's last round
    plat::Event<Enemy*, LocationTrigger*> locationTrigger;  // a ship entered a location trigger
    plat::Event<HyperDrive*> hyperEntered;  // a ready hyper drive entered an open gate
    plat::Event<> docked;
    plat::Event<> warpOrdered;  // the nav computer's warp button
    plat::Event<radarTracked*> targetSelected;
    plat::Event<radarTracked*> targetLocked;
    plat::Event<Chatter*> chatterFinished;
    plat::Event<> navCompOpened;
    plat::Event<> navCompClosed;
    plat::Event<int> playerSees;              // a sensor object came into the player's view
    plat::Event<ShipFacingMe*> shipFacing;    // the player's ship faces a sensor object
    plat::Event<Pickup*, Enemy*> pickupTaken;  // on the master, the ship that took it
    plat::Event<AI_FollowPath*> aiPathTravelled;  // a path follower passed a point of its path
    plat::Event<AI_FollowPath*> aiPathComplete;
    plat::Event<AI_TurnTo*> aiTurnComplete;
    plat::Event<> returningToMenu;  // the menu scene is loading in place of the mission's
    plat::Event<> matchEntered;     // a match room was joined or created online: no mission is flown
    plat::Event<> leavingMatch;     // the player chose to leave the match for the menu
};
