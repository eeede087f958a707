#pragma once
// Gives every canvas of the scene this object's camera as the camera pointer rays go through,
// while enabled; the viewpoint switch calls it for the holders it leaves and enters.
#include "platform/engine/Essentials.h"

class AssignEventSystemRay : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AssignEventSystemRay)

    void AssignRay();
    void UnassignRay();

    void Start() override { AssignRay(); }
    void OnEnable() override { AssignRay(); }
    void OnDisable() override { UnassignRay(); }
    // Switched off first, as an object that goes is, it has nothing left to take back.
    void OnDestroy() override {
        if (!unassigned) UnassignRay();
    }

private:
    bool unassigned = false;  // taken back, and not given out since
};
