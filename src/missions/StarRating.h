#pragma once
// The stars of one campaign mission in the menu's list: star i shows `starOn` below the level,
// `starOff` from it on.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/math/Color.h"

namespace plat {
class Graphic;
}

class StarRating : public plat::Behaviour {
public:
    KORVANE_COMPONENT(StarRating)

    std::vector<plat::Ref<plat::Graphic>> stars;
    plat::Color starOff{0.25f, 0.27f, 0.32f, 1};
    plat::Color starOn{1, 0.8f, 0.25f, 1};
    int level = 0;

    void Awake() override { SetStarLevel(0); }
    void SetStarLevel(int aLevel);
};
