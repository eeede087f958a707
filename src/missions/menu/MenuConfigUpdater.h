#pragma once
// Applies the view settings to the menu while the player changes them: the pilot's body shown or
// not, the camera rig's scale and its seat height. Each is applied on a change only, in the frame
// after it, whoever made it.
#include "flight/InvertParentScale.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/math/Vector3.h"

class MenuConfigUpdater : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MenuConfigUpdater)

    plat::Ref<plat::GameObject> pilot;  // optional
    plat::Ref<plat::Transform> cam;
    plat::Ref<plat::Transform> farCam;  // optional
    plat::Ref<InvertParentScale> tooltipdisplay;  // optional
    plat::Vector3 originalCamPosition;
    bool showingPilot = true;
    float storedScale = 1;
    float storedHeight = 0;

    void Start() override;
    void Update() override;
};
