#pragma once
// A ship's warp drive. For the player's ship it is the readiness checker behind the nav
// computer's warp tab: twice a second it checks speed, nearby big masses, alignment with the
// destination, the way ahead and warp-denial zones. For computer ships it gives the visible
// warp-in flash and the warp-out, which hurls the ship forward for a second and then removes it.
// While `state` is Active the engine holds the ship still and the player cannot fire.
#include <array>
#include <vector>

#include "flight/drives/EngineState.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/engine/Routine.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Vector3.h"

namespace plat {
class Collider;
class Transform;
}  // namespace plat
class Engine;
class NavCompArm;

class WarpDrive : public plat::Behaviour {
public:
    KORVANE_COMPONENT(WarpDrive)

    enum class SpeedCheck { NormalTooSlow = 0, CruiseTooSlow = 1, FastEnough = 2 };
    enum class WarpOutAction { Destroy = 0, Disable = 1 };

    static constexpr float minSpeed = 250;             // must be exceeded
    static constexpr float minDistanceToMass = 1000;   // no big mass within this
    static constexpr float maxAlignmentToDestination = 3;  // degrees
    static constexpr float accel = 50000;              // warp-out push, per unit of mass
    static constexpr float accelTime = 1;              // s of physics time
    static constexpr float checkPeriod = 0.5f;

    EngineState state = EngineState::Offline;
    plat::TemplateRef warpInEffect, warpOutEffect;  // pooled flashes
    plat::Ref<plat::GameObject> warpTrail;          // switched on at warp-out

    // The checklist the warp tab shows.
    SpeedCheck speedCheck = SpeedCheck::NormalTooSlow;
    bool distanceCheck = false;     // no big mass nearby
    int denialCheck = 0;            // warp-denial zones the ship is inside
    bool alignmentCheck = false;    // nose on the destination
    bool obstructionCheck = false;  // nothing ahead
    plat::Vector3 destination{};    // unit direction of the warp target
    bool destinationCheck = false;  // a destination has been set

    bool CanWarp() const;
    void SetDestination(plat::Vector3 dest);
    void WarpStatusCheck();
    void WarpIn();
    void WarpOut(WarpOutAction action);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

private:
    plat::Routine WarpOutSequence(WarpOutAction action);
    void RecountDenial();

    float maxAlignmentToDestinationCos = 0;
    plat::Transform* thisTransform = nullptr;
    plat::Ref<Engine> engine;
    plat::Ref<NavCompArm> navComp;
    int bigMassLayer = 0;
    int allButPlayerLayer = 0;
    std::array<plat::Collider*, 1> overlapResults{};
    // The denial zones the ship is in: a zone switched off or destroyed while the ship is inside
    // must not keep denying, and a ship switched off inside one must not count it later.
    std::vector<plat::Ref<plat::Collider>> denialZones;
};

KORVANE_ENUM_NAMES(WarpDrive::WarpOutAction, "Destroy", "Disable")
