#pragma once
// One flame of a ship's thrusters. Its first child is the flame: shown above a threshold of
// thrust, scaled by it, rolled at random each step so it flickers, with its sound's volume
// following. `Thrusters` on the ship hands every flame the ship's averaged motion each step.
#include "platform/engine/core/Component.h"
#include "platform/math/Vector3.h"

namespace plat {
class AudioSource;
class Transform;
}  // namespace plat

class Thruster : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Thruster)

    // What the flame answers to: the main (forward) drive and/or an angular input axis and sign.
    enum Directions : int {
        None = 0,
        Main = 1,
        PosX = 2,
        NegX = 4,
        PosY = 8,
        NegY = 16,
        PosZ = 32,
        NegZ = 64
    };

    int directions = None;
    float minThrustPercentToShow = 0.1f;
    float maxExpectedAccel = 0.01f;  // forward acceleration per physics step that gives full thrust
    float rotationalAccelMultiplier = 1;

    // accel: the ship's averaged change of displacement per step (world axes); angular: the input
    // per axis of the ship, in degrees per step squared.
    void ApplyThrust(plat::Vector3 accel, plat::Vector3 angular);
    // The thrust the last call worked out, and whether the flame shows.
    float thrust() const { return thrust_; }
    bool showing() const { return originActive_; }

    void Awake() override;

private:
    static constexpr float minVolumeChangeToApply = 0.1f;
    plat::Transform* origin_ = nullptr;
    plat::Vector3 originalScale_;
    bool originActive_ = true;
    plat::AudioSource* sound_ = nullptr;
    float thrust_ = 0;
};
