#pragma once
// The spectator view's score table: in team mode the two team rows (the leader first, Red first
// on a tie), then one row per pilot, best first, each in its team's colour; and the switch
// button, usable when this player's team has more players than the other.
#include "platform/engine/Essentials.h"

namespace plat {
class Button;
class Table;
}  // namespace plat
class MultiplayerScoring;

class ScoreGui : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ScoreGui)

    plat::Ref<MultiplayerScoring> scoring;  // in its parents, else the scene's
    plat::Ref<plat::Table> table;           // the one on this object
    plat::Ref<plat::Button> switchButton;
    bool inited = false;

    void InitTable();
    void OnScoreUpdated();
    void SwitchTeam();  // the switch button's action

    void Awake() override;
    void Start() override;
    void OnEnable() override;
};
