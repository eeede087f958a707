#pragma once
// Re-picks a ship's or turret's target every few seconds: the nearest active entity of an
// opposing side, or, for a turret that scans, a made-up point far ahead of it.
#include "flight/Team.h"
#include "platform/engine/Essentials.h"

class AI_Target;
class Enemy;

class AI_PickTarget : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AI_PickTarget)

    static constexpr float DISTANCE_FARTHER_THAN_WEAPON_RANGE = 10000;

    float pickPeriod = 3;  // redrawn at start within a quarter either way
    bool scanForEnemies = false;
    bool onlyPlayers = false;

    // Whether an entity is fair game for a picker of this side. A side that has no enemies of
    // its own (Neutral) has none here rather than failing.
    static bool IsOnOpposingTeam(Team own, const Enemy& e);
    bool IsOnOpposingTeam(const Enemy& e) const { return IsOnOpposingTeam(team, e); }

    // One pick at once (the routine does the same every period).
    void Pick();
    plat::GameObject* ScanTarget() const { return scanTarget.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    plat::Routine Picking();

    plat::Ref<AI_Target> target;
    plat::Ref<Enemy> self;
    Team team = Team::Enemy;
    plat::Ref<plat::GameObject> scanTarget;
};
