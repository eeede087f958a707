#pragma once
// Pauses the game while the headset is off or the game has lost focus.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"

namespace plat {
class Headset;
}

class GamePause : public plat::Behaviour {
public:
    KORVANE_COMPONENT(GamePause)
    std::vector<plat::Ref<plat::GameObject>> listOfObjectsToHideOnPause;

    void OnEnable() override;
    void OnDisable() override;

    void PauseGame();
    // Only once the headset is worn with both VR and input focus.
    void UnPauseGame();

private:
    plat::Headset* headset_ = nullptr;
    plat::Subscription tokens_[6];
};
