/*
 * The component makes a target object, gives it to the ship as its target and moves it along the
 * path from a coroutine. The marker waits whenever the ship is too far behind, so the ship sets
 * the pace. At the end the ship is released and stopped, and the component disables itself.
 */
#include "ai/manoeuvres/AI_FollowPath.h"

#include <algorithm>

#include "ai/manoeuvres/AI_Path.h"
#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "ai/AiStageReports.h"
#include "flight/drives/Engine.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void AI_FollowPath::Start() {
    Begin();
}

void AI_FollowPath::Begin() {
    arrived = false;
    percentCompleted = 0;
    if (!target) target = Ref<GameObject>(GameObject::Create("PathTarget"));
    if (auto* ai = GetComponent<AI_Target>()) ai->set_Target(target.get());
    if (auto* steering = GetComponent<AI_Steering>()) steering->flyToTargetLocation = true;
    leadingDistanceSqr = leadingDistance * leadingDistance;
    endDistanceSqr = endDistance * endDistance;
    StartCoroutine(Stepping());
}

void AI_FollowPath::OnDestroy() {
    if (target) Destroy(target.get());
}

Routine AI_FollowPath::Stepping() {
    if (path && target) target->transform()->set_position(path->PointAt(0));
    while (target) {
        co_await Wait::Seconds(0.25);
        // Checked again because OnDestroy may have destroyed the marker during the wait.
        if (!target) break;
        if (!enabled() || !path) continue;
        const float s = (target->transform()->position() - transform()->position()).sqrMagnitude();
        // Fifty float steps of 0.02 may add up to slightly less than 1, so anything above 0.99
        // counts as the end.
        if (percentCompleted > 0.99f && s < endDistanceSqr) {
            if (auto* ai = GetComponent<AI_Target>()) ai->set_Target(nullptr);
            if (auto* steering = GetComponent<AI_Steering>()) steering->flyToTargetLocation = false;
            if (auto* engine = GetComponent<Engine>()) engine->SetRequested(0, 0, 0, 0, 0, 0);
            arrived = true;
            set_enabled(false);
            // Reported last, when the ship is already released and Arrived() is true.
            AiStageReports::PathComplete(this);
            co_return;
        }
        if (s < leadingDistanceSqr) {
            // One step a pass: at 0.02 every 0.25 s the whole path takes at least about 12.5 s.
            percentCompleted = std::min(percentCompleted + step, 1.0f);
            target->transform()->set_position(path->PointAt(percentCompleted));
            AiStageReports::PathTravelled(this);
        }
    }
}

void AI_FollowPath::Register(TypeRegistry& types) {
    plat::Register<AI_FollowPath>(types, [](TypeBuilder<AI_FollowPath>& t) {
        t.Field("path", &AI_FollowPath::path);
        t.Field("leadingDistance", &AI_FollowPath::leadingDistance);
        t.Field("endDistance", &AI_FollowPath::endDistance);
        t.Field("step", &AI_FollowPath::step);
    });
}
