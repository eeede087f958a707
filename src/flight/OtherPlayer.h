#pragma once
// Another pilot's ship in a match: a ship another peer flies, or a bot. It puts the ship on the
// other-player side, and the match's rules colour and layer it by team (MatchRules::PlaceOtherShip)
// at every score notification while it is enabled. A bot's is always on; a player ship's is off
// in its template and switched on only on the copies other peers fly (MultiplayerEnableDisable).
#include "flight/Team.h"
#include "platform/engine/Essentials.h"
#include "platform/math/Color.h"

class OtherPlayer : public plat::Behaviour {
public:
    KORVANE_COMPONENT(OtherPlayer)

    static constexpr int kNoTeam = 3;  // no team applied yet: the first placement always applies

    bool isBot = false;
    int ownerActorNumber = 0;  // the owning peer's actor number
    int mpTeam = kNoTeam;       // the match team last applied (a Multiplayer::Team value)
    int appliedLayer = -1;
    int allyLayer = -1, enemyLayer = -1, ffOffAllyLayer = -1;  // "Allies", "Enemies", "MpAlly"

    // The team and the layer the match decided. The colour goes to the radar blip and the
    // layer to the whole tree, when either differs from what was applied: a team switch of this
    // peer's pilot changes the layer of ships whose own team is unchanged.
    void Apply(int team, plat::Color colour, int layer);

    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    bool started_ = false;
    void TakeSide();
};
