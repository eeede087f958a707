#pragma once
// Left in older scenes: removes itself at creation; its fields do nothing.
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

class RemoveLeaderboard : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RemoveLeaderboard)
    plat::Ref<plat::GameObject> leaderboard;
    float moveX = 0;

    void Awake() override;
};
