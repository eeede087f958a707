#pragma once
// The visible beam of a hand's or a controller's UI ray, from the hand to where the ray meets a
// panel (or its full length), with the ray's cursor dot at the end. The input selector gives it
// the ray and says when the beam shows.
#include "platform/engine/Essentials.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/math/Ray.h"

namespace plat {
class LineRenderer;
class PointerInputModule;
}  // namespace plat

class LaserPointer : public plat::Behaviour {
public:
    KORVANE_COMPONENT(LaserPointer)

    enum class BeamBehaviour { Off = 0, On = 1, OnWhenHitTarget = 2 };

    plat::Ref<plat::LineRenderer> beam;                // on this object when not given
    plat::Ref<plat::PointerInputModule> inputModule;  // found at start
    float maxLength = 3;                              // metres shown when the ray hits nothing
    BeamBehaviour laserBeamBehavior = BeamBehaviour::OnWhenHitTarget;

    // The ray this frame; none clears it (and hides the beam).
    void SetRay(const plat::Ray& ray) { ray_ = ray, haveRay_ = true; }
    void ClearRay() { haveRay_ = false; }
    bool shown() const { return shown_; }

    void Start() override;
    void LateUpdate() override;

private:
    plat::Ray ray_;
    bool haveRay_ = false;
    bool shown_ = false;
};
KORVANE_ENUM_NAMES(LaserPointer::BeamBehaviour, "Off", "On", "OnWhenHitTarget")
