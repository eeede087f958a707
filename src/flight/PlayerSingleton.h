#pragma once
// Static access to the local player's ship for the whole game. In a match, other pilots' copies
// of the ship leave it alone.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/PerWorld.h"

class RandomBlinker;

class PlayerSingleton : public plat::Behaviour {
public:
    KORVANE_COMPONENT(PlayerSingleton)
    // None while there is no player ship; test before use.
    static inline plat::PerWorld<plat::Ref<plat::GameObject>> player{};
    static inline plat::PerWorld<plat::Ref<plat::Transform>> playerTransform{};
    // The cockpit's radar warning light: the first blinker under the ship.
    static inline plat::PerWorld<plat::Ref<RandomBlinker>> radarBlinker{};

    plat::Ref<plat::GameObject> toolTipDisplay;  // the cockpit tool-tip display, shown in the tutorial
    plat::Ref<plat::GameObject> controlHelp;     // the control-help panel, shown in the tutorial
    std::vector<plat::Ref<plat::GameObject>> enableInTutorial;  // with motion controllers only

    void OnTutorial();

    void Awake() override;
    void OnDestroy() override;
};
