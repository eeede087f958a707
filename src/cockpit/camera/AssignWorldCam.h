#pragma once
// Makes this object's camera the world camera of the scene's root canvases that have none of
// their own, and takes it back when it goes; what it does and finds amiss is logged.
#include "platform/engine/Essentials.h"

class AssignWorldCam : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AssignWorldCam)

    bool IsAssigned() const { return isAssigned; }

    void Awake() override { Assign(); }
    void Start() override { Assign(); }
    void OnEnable() override { Assign(); }
    void OnDisable() override { Unassign(); }
    void OnDestroy() override { Unassign(); }

private:
    void Assign();
    void Unassign();

    bool isAssigned = false;
};
