#pragma once
// The empty entities that evade and retreat manoeuvres steer toward: a Neutral entity of radius 1
// and type EvadeTarget, which firing never aims at.
#include "platform/engine/Engine.h"

class AiMarker {
public:
    static plat::GameObject* Create(const char* name);
};
