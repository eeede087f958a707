#pragma once
// Gives the scene's canvases the camera through which pointer rays are cast: the camera on this
// object. Only the two calls the viewpoint switch makes so far, for the holder it leaves and the
// one it enters; the rest comes with the world-space UI support.
#include "platform/engine/core/Component.h"

class AssignEventSystemRay : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AssignEventSystemRay)

    // Every canvas of the scene gets this object's camera as its world camera.
    void AssignRay();
    // Every canvas whose world camera is this object's camera gets none.
    void UnassignRay();
};
