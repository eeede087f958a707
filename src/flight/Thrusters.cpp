#include "flight/Thrusters.h"

#include <cmath>

#include "core/Config.h"
#include "flight/drives/Engine.h"
#include "flight/PlayerSingleton.h"
#include "flight/Thruster.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"

using namespace plat;

void Thrusters::Register(TypeRegistry& types) {
    plat::Register<Thrusters>(types, [](TypeBuilder<Thrusters>& t) {
        t.Field("averageOverNFrames", &Thrusters::averageOverNFrames);
        t.Field("startDelay", &Thrusters::startDelay);
        t.Bind("StartUpdating", &Thrusters::StartUpdating);
    });
}

void Thrusters::Start() {
    engine_ = GetComponentInParent<Engine>(true);
    thrusters_ = GetComponentsInChildren<Thruster>(true);
    root_ = engine_ ? engine_->transform() : transform()->root();
    if (averageOverNFrames < 1) averageOverNFrames = 1;
    weighting_ = 1.0f / float(averageOverNFrames);
    Reset();
    AllOff();
    Invoke("StartUpdating", startDelay);

    const int quality = Config::effectQuality;
    const GameObject* player = PlayerSingleton::player.get().get();
    if (quality <= 0 || (quality == 1 && player && player == root_->gameObject())) set_enabled(false);
}

void Thrusters::Reset() {
    known_ = 0;
    turnKnown_ = 0;
    lastVelocity_ = Vector3{};
    lastTurn_ = Vector3{};
    averageAccel_ = Vector3{};
    averageRotationalAccel_ = Vector3{};
}

void Thrusters::AllOff() {
    for (Thruster* t : thrusters_) t->ApplyThrust(Vector3{}, Vector3{});
}

bool Thrusters::Active() const {
    return !engine_ || engine_->State() == EngineState::Active;
}

void Thrusters::FixedUpdate() {
    if (!root_ || !Active()) return;  // LateUpdate resets
    const Vector3 position = root_->position();
    if (known_ > 0) {
        // The displacement in the ship's own axes: the engine sets the velocity along the nose,
        // so a turn at steady speed keeps it constant there and lights no main flame, where in
        // world axes the velocity's turn would read as acceleration.
        const Vector3 d = Quaternion::Inverse(root_->rotation()) * (position - lastPosition_);
        if (known_ > 1) averageAccel_ = (averageAccel_ * float(averageOverNFrames - 1) + (d - lastVelocity_)) * weighting_;
        lastVelocity_ = d;
    }
    known_ = known_ < 2 ? known_ + 1 : 2;
    lastPosition_ = position;
}

void Thrusters::LateUpdate() {
    if (!root_) return;
    if (!Active()) {
        // The pose is let go, so coming back sees no jump; every flame is off meanwhile.
        Reset();
        AllOff();
        return;
    }
    const float dt = Time::deltaTime;
    const Quaternion rotation = root_->rotation();
    if (dt > 0) {
        if (turnKnown_ > 0) {
            // This frame's turn in the ship's own frame (rotation = last x turn), as degrees per
            // physics step about the ship's x, y and z axes.
            // Taken from the vector part, which keeps its precision for the small turn of one frame.
            Quaternion q = Quaternion::Inverse(lastOrientation_) * rotation;
            if (q.w < 0) q = Quaternion{-q.x, -q.y, -q.z, -q.w};
            const Vector3 v{q.x, q.y, q.z};
            const float len = v.magnitude();
            const float radians = len > 1e-12f ? 2 * std::atan2(len, q.w) / len : 2.0f;
            const Vector3 turn = v * (radians * Mathf::Rad2Deg * Time::fixedDeltaTime / dt);
            if (turnKnown_ > 1)
                averageRotationalAccel_ =
                    (averageRotationalAccel_ * float(averageOverNFrames - 1) + (turn - lastTurn_)) * weighting_;
            lastTurn_ = turn;
        }
        turnKnown_ = turnKnown_ < 2 ? turnKnown_ + 1 : 2;
        lastOrientation_ = rotation;
    }
    if (started_)
        for (Thruster* t : thrusters_) t->ApplyThrust(rotation * averageAccel_, averageRotationalAccel_ * -1.0f);
}
