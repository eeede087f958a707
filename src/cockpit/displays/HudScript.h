#pragma once
// The cockpit's text HUD: engine state and speeds, ammunition, lock, round data and frame rate,
// with an override text for the wave-round mode and the exit notice in front of it.
#include <string>
#include <utility>

#include "platform/engine/Essentials.h"

namespace plat {
class Text;
}
class Engine;
class ExitByButtonPress;
class PlayerMovement;
class RoundSystem;
class TargetByGazing;
class WeaponSystem;

class HudScript : public plat::Behaviour {
public:
    KORVANE_COMPONENT(HudScript)

    plat::Ref<plat::Text> textDisplay;

    void OverrideHudText(std::string text) { overriddenText = std::move(text); }
    void CancelHudTextOverride() { overriddenText.clear(); }

    void Start() override;
    void Update() override;

private:
    plat::Ref<PlayerMovement> ship;
    plat::Ref<Engine> engine;
    plat::Ref<WeaponSystem> ws;
    plat::Ref<TargetByGazing> gaze;
    plat::Ref<RoundSystem> rs;
    plat::Ref<ExitByButtonPress> exit;
    std::string overriddenText;
    std::string text;  // reused each frame
    int fps = 0;
};
