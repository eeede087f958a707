#pragma once
// Warns a pilot that someone keeps a lock on the ship: shown within a check of the first notice,
// hidden warnFor seconds (plus up to one check) after the last.
#include "platform/engine/Essentials.h"

class MissileLockWarning : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MissileLockWarning)

    plat::Ref<plat::GameObject> warningDisplay;
    float warnFor = 2;
    bool showing = false;
    double lastTargettedTime = -1e9;

    // From the attacker's weapon system: on the owner's peer notes the time; elsewhere tells
    // the owner through "OnTargetted".
    void NotifyTargetted();
    // Remote call "OnTargetted".
    void OnTargetted();

    void Start() override;

private:
    void Check();
};
