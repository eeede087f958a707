#pragma once
// A panel that needs the UI event system while the camera looks within a cone around the
// panel's forward axis (noted once at start).
#include "platform/engine/Essentials.h"

class EventSystemConeUser : public plat::Behaviour {
public:
    KORVANE_COMPONENT(EventSystemConeUser)

    float angleInDegrees = 30;
    plat::Ref<plat::Transform> camTransform;  // none: the main camera
    bool IsFacingUI() const { return isFacingUI; }

    void Start() override;
    void Update() override;
    // A panel that stops looking, or goes, no longer holds the event system on.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Report(bool facing);

    float angleCos = 1;
    bool isFacingUI = false;
    plat::Vector3 worldDirection;
};
