#pragma once
// Ships that pass the player now and then. On the pivot of a fly-by, whose children are the
// passing ships: between random pauses the pivot flies `distance` along its forward axis at
// `speed` from where it was placed, then the ships are hidden or warp out.
#include <string>

#include "flight/drives/WarpDrive.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vector3.h"

class FlyBy : public plat::Behaviour {
public:
    KORVANE_COMPONENT(FlyBy)

    // A ship template placed under the pivot before the first pass, and again before any pass
    // that finds it gone (a warp-out with Destroy takes it away).
    std::string resourceName;
    float minTimeBetweenFlybys = 20, maxTimeBetweenFlybys = 40;  // s
    float speed = 100;                                            // units/s
    float distance = 1000;
    bool immediate = false;
    bool disableBetweenFlyBys = true;
    bool warpOut = false;
    WarpDrive::WarpOutAction warpOutAction = WarpDrive::WarpOutAction::Disable;

    // The pass in progress, for tests and the scene's own scripts.
    bool Passing() const { return passing; }
    int Passes() const { return passes; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    plat::Routine Run();
    void SetChildrenActive(bool active);
    void PlaceShip();
    void EndPass();
    float Pause() const;

    plat::Vector3 initialPosition{};
    plat::Ref<plat::GameObject> ship;  // the copy of resourceName, while it lives
    bool loaded = false;               // the template was asked for (it may have failed)
    bool passing = false;
    int passes = 0;
};
