#pragma once
// Drives a ship's thruster flames from how the ship actually moves: it averages (over N samples)
// the change of the ship's displacement per physics step and of its turn, and hands both to every
// `Thruster` below it each frame. The turn is sampled per frame, after the engine has turned the
// ship (the engine turns it per frame, so a physics step sees one frame's turn or two), and scaled
// to a physics step. The main flames follow forward acceleration, the manoeuvring flames the
// angular acceleration about the ship's own axes, so steady flight and a steady turn show none.
// The angular input is minus the averaged acceleration, in degrees per step squared, about the
// ship's x (pitch), y (yaw) and z (roll) axes. The effect-quality setting thins them: 0 none, 1
// none on the local player's own ship.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class Engine;
class Thruster;

class Thrusters : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Thrusters)

    int averageOverNFrames = 5;
    float startDelay = 0.5f;  // flames stay off this long after the start

    // Averaged change of displacement per physics step, in the ship's own axes.
    plat::Vector3 averageAccel() const { return averageAccel_; }
    plat::Vector3 averageRotationalAccel() const { return averageRotationalAccel_; }
    const std::vector<Thruster*>& flames() const { return thrusters_; }

    void StartUpdating() { started_ = true; }

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    bool Active() const;
    void Reset();
    void AllOff();

    std::vector<Thruster*> thrusters_;
    Engine* engine_ = nullptr;
    plat::Transform* root_ = nullptr;
    plat::Vector3 lastPosition_, lastVelocity_, averageAccel_;
    plat::Quaternion lastOrientation_ = plat::Quaternion::identity();
    plat::Vector3 lastTurn_;  // degrees per physics step about the ship's axes
    plat::Vector3 averageRotationalAccel_;
    float weighting_ = 0.2f;
    bool started_ = false;
    // Steps of pose known since the last reset: the first records the pose, the second the
    // displacement and turn, and only then is there a change to average. Counting them keeps a
    // ship that is already moving or turning (at the start, on coming out of warp or a stall)
    // from showing its whole speed as one step's acceleration.
    int known_ = 0, turnKnown_ = 0;
};
