#pragma once
// The spectator view's vote table: one row per map with its votes; choosing a row votes for it.
#include "platform/engine/Essentials.h"

namespace plat {
class Table;
}
class MapVoting;

class MapVotingGui : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MapVotingGui)

    plat::Ref<MapVoting> voting;  // the match manager's; found in the scene when not given
    plat::Ref<plat::Table> table;  // the one on this object when not given

    void Start() override;
    void OnEnable() override;

private:
    void Rebuild();
    bool inited_ = false;
};
