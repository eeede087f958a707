#pragma once
// The empty entities that evade and retreat manoeuvres steer toward: a Neutral entity of radius 1
// and type EvadeTarget, which firing never aims at. Each manoeuvre of a ship keeps its marker and
// parks it (inactive) between uses, so a long fight makes no new ones; markers go with their
// scene.
#include "platform/engine/Essentials.h"

class AiMarker {
public:
    // The marker active again, or a new one when there is none.
    static plat::GameObject* Activate(plat::Ref<plat::GameObject>& marker, const char* name);
    static void Park(const plat::Ref<plat::GameObject>& marker);
    // Made parked ahead of use, when the ship spawns, so its first manoeuvre allocates nothing.
    static void Prepare(plat::Ref<plat::GameObject>& marker, const char* name);
};
