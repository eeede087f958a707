/*
 * Pairs a contiguous set of integer values with their text names. The strings in the macro stand
 * in value order from 0 to 23, so a kind added at the end needs its name at the end too.
 */
#pragma once
#include "platform/engine/data/EnumNames.h"
// The kinds of entity in the registry; Enemy::DisplayName gives their texts.

enum class EnemyType : int {
    // Zero is also the default that an Enemy starts with, so an entity whose kind was not set
    // reads as Unknown.
    Unknown = 0,
    Drone = 1,
    Light = 2,
    Heavy = 3,
    Quick = 4,
    Base = 5,
    Turret = 6,
    Freighter = 7,
    Cargo = 8,
    MiningDrone = 9,
    Bomber = 10,
    Frigate = 11,
    AlliedFreighter = 12,
    IonShield = 13,
    SpaceMine = 14,
    Valiant = 15,
    Brinthorn = 16,
    Korvane = 17,
    BeamTurret = 18,
    VolatileResource = 19,
    EvadeTarget = 20,
    Torpedo = 21,
    Harvester = 22,
    HyperGate = 23,
};
KORVANE_ENUM_NAMES(EnemyType, "Unknown", "Drone", "Light", "Heavy", "Quick", "Base", "Turret", "Freighter",
                   "Cargo", "MiningDrone", "Bomber", "Frigate", "AlliedFreighter", "IonShield", "SpaceMine",
                   "Valiant", "Brinthorn", "Korvane", "BeamTurret", "VolatileResource", "EvadeTarget",
                   "Torpedo", "Harvester", "HyperGate")
