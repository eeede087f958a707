/*
 * Plays a sound when an objective of the current stage completes or fails. Start claims the single
 * shared instance and subscribes to the objectives present at that moment, so ones added later are
 * not heard. OnDestroy gives up both.
 */
#include "missions/sensors/ObjectiveMonitor.h"

#include "missions/Mission.h"
#include "missions/Missions.h"
#include "missions/Objective.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/engine/data/TypeRegistry.h"

void ObjectiveMonitor::Register(plat::TypeRegistry& types) {
    plat::Register<ObjectiveMonitor>(types, [](plat::TypeBuilder<ObjectiveMonitor>& t) {
        t.Field("audioSource", &ObjectiveMonitor::audioSource);
        t.Field("objectiveSucceeded", &ObjectiveMonitor::objectiveSucceeded);
        t.Field("objectiveFailed", &ObjectiveMonitor::objectiveFailed);
    });
}

void ObjectiveMonitor::Start() {
    // A second monitor removes itself before subscribing, so that no sound plays twice.
    if (ObjectiveMonitor* live = instance.get().get(); live && live != this) {
        plat::Destroy(this);
        return;
    }
    instance = plat::Ref<ObjectiveMonitor>(this);
    Missions* r = Missions::instance;
    MissionStage* s = r ? r->CurrentStage() : nullptr;
    if (!s) return;
    for (auto& [key, o] : s->objectives)
        watched.push_back(o->OnStateChanged.Add([this](Objective* changed) { OnChanged(changed); }));
}

void ObjectiveMonitor::OnChanged(Objective* o) {
    plat::AudioSource* source = audioSource.get();
    if (!source) return;
    if (o->State() == Objective::OState::Complete && objectiveSucceeded)
        source->PlayOneShot(objectiveSucceeded);
    if (o->State() == Objective::OState::Failed && objectiveFailed) source->PlayOneShot(objectiveFailed);
}

void ObjectiveMonitor::OnDestroy() {
    // The handlers capture this object, so they have to end with it. The shared instance is
    // cleared only by its holder; a duplicate being destroyed leaves the live one in place.
    watched.clear();
    if (instance.get().get() == this) instance = plat::Ref<ObjectiveMonitor>();
}
