#pragma once
// Turns a ship in place toward an object and reports to the mission stage when it faces it.
#include "platform/engine/Essentials.h"

class AI_Steering;
class AI_Target;

class AI_TurnTo : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AI_TurnTo)

    float endAngle = 0.5f;  // degrees
    plat::Ref<AI_Steering> steering;
    plat::Ref<AI_Target> ai_Target;

    plat::GameObject* Target() const { return target.get(); }
    // With an object: the ship turns in place toward it. With none: back to normal flight.
    void set_Target(plat::GameObject* t);

    void Start() override;
    void Update() override;

private:
    plat::Ref<plat::GameObject> target;
    plat::Ref<plat::Transform> targetTransform;
    bool hasTarget = false;  // a target was set, so its loss can be told from none
    float endAngleCos = 1;
    plat::Transform* thisTransform = nullptr;
};
