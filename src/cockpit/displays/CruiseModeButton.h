#pragma once
// The cockpit's cruise button: its colour tells whether cruise can be entered, a press toggles
// it and the button dips and returns.
#include "platform/engine/Essentials.h"

namespace plat {
class Image;
}
class Engine;

class CruiseModeButton : public plat::Behaviour {
public:
    KORVANE_COMPONENT(CruiseModeButton)

    plat::Ref<plat::GameObject> buttonCanvas;
    plat::Ref<plat::Image> buttonBackground;
    plat::Color tooSlow{1, 0, 0, 1};
    plat::Color ready{0, 1, 0, 1};
    plat::Color charging{1, 1, 0, 1};
    plat::Color active{0, 0, 1, 1};

    void OnButtonPressed();

    void Start() override;
    void Update() override;

private:
    plat::Routine Dip();

    plat::Ref<Engine> engine;
};
