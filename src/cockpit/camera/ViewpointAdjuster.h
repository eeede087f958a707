#pragma once
// Fits the camera rig to the player's settings when it starts: player scale, seat height and,
// on a flat screen, the field of view (cameras tagged "KeepFov" keep theirs).
#include "platform/engine/core/Component.h"

class InvertParentScale;

class ViewpointAdjuster : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ViewpointAdjuster)

    plat::Ref<plat::GameObject> cam;     // the near camera object
    plat::Ref<plat::GameObject> farCam;  // the far camera object
    plat::Ref<plat::GameObject> radar;   // empty: the radar under this object's parent
    plat::Ref<InvertParentScale> toolTipDisplay;  // kept at unit size under the scaled camera
    bool adjustFov = true;

    void Start() override;
};
