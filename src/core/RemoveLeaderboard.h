#pragma once
// Left in older scenes: removes itself at creation; its fields do nothing.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class RemoveLeaderboard : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RemoveLeaderboard)
    plat::Ref<plat::GameObject> leaderboard;
    float moveX = 0;

    void Awake() override;
};
