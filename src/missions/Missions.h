#pragma once
// The mission registry: the sink of the game events, which it forwards to the current stage.

class Enemy;
class LocationTrigger;
class Mission;

class Missions {
public:
    static inline Missions* instance = nullptr;  // absent until the registry is set up

    Mission* currentMission = nullptr;

    // An entity entered a location trigger volume.
    void OnLocationTrigger(Enemy* e, LocationTrigger* lt);
};
