/*
 * Setting a target points the steering at it with the speed held at zero, and each update compares
 * the ship's nose with the direction to it. Once the angle is small enough the ship is released,
 * the component disables itself and the stage is told.
 */
#include "ai/manoeuvres/AI_TurnTo.h"

#include <cmath>

#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "ai/AiStageReports.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void AI_TurnTo::set_Target(GameObject* t) {
    target = Ref<GameObject>(t);
    hasTarget = t != nullptr;
    if (t) {
        targetTransform = Ref<Transform>(t->transform());
        if (ai_Target) ai_Target->set_Target(t);
        if (steering) {
            steering->flyToTargetLocation = true;
            steering->tempMaxSpeedPercentage = 0;
        }
    } else {
        targetTransform = {};
        if (ai_Target) ai_Target->set_Target(nullptr);
        if (steering) {
            steering->flyToTargetLocation = false;
            // Undoes the zero above; without it the ship would stay held in place.
            steering->tempMaxSpeedPercentage = 1;
        }
    }
}

void AI_TurnTo::Start() {
    thisTransform = transform();
    // A target loaded as a field has not been through the setter, which also fills the transform
    // and the flag.
    if (target) set_Target(target.get());
    // Degrees to radians, then the cosine: 0.5 degrees gives about 0.99996. It is worked out once,
    // so a later change to endAngle has no effect.
    endAngleCos = std::cos(endAngle * 0.017453292519943295f);
}

void AI_TurnTo::Update() {
    if (!hasTarget) return;
    if (!targetTransform) {
        // The object went away mid-turn: release the ship, nothing was faced.
        set_Target(nullptr);
        set_enabled(false);
        return;
    }
    const Vector3 to = targetTransform->position() - thisTransform->position();
    const float d = to.magnitude();
    // An object at the ship's own position counts as faced.
    const float c = d > 0 ? Vector3::Dot(thisTransform->forward(), to / d) : 1.0f;
    if (c > endAngleCos) {
        // Released before the report, so a target set in answer to it is not wiped here.
        set_Target(nullptr);
        set_enabled(false);
        AiStageReports::TurnComplete(this);
    }
}

void AI_TurnTo::Register(TypeRegistry& types) {
    plat::Register<AI_TurnTo>(types, [](TypeBuilder<AI_TurnTo>& t) {
        t.Field("target", &AI_TurnTo::target);
        t.Field("endAngle", &AI_TurnTo::endAngle);
        t.Field("steering", &AI_TurnTo::steering);
        t.Field("ai_Target", &AI_TurnTo::ai_Target);
    });
}
