#pragma once
// Keeps the player ship's radar warning light blinking, and carries its own enabled state to the
// blinker of whichever ship the viewpoint moves to.
#include "platform/engine/Essentials.h"

class RandomBlinker;
namespace Viewpoint {
class Holder;
}

class RadarFlicker : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RadarFlicker)

    RandomBlinker* Blinker() const { return blinker.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    void HolderChanged(Viewpoint::Holder* holder);

    plat::Ref<RandomBlinker> blinker;
    plat::Subscription onHolderChanged;
};
