/*
 * Makes the AI classes creatable by name. Components register themselves with the registry passed
 * in, while manoeuvre states go as factories into StateBehaviourRegistry, which is shared and not
 * tied to that argument. A new AI class therefore needs its include and one line in the matching
 * half of RegisterAiTypes.
 */
#include "ai/AiTypes.h"

#include <memory>

#include "ai/manoeuvres/AI_BarrelRoll.h"
#include "ai/manoeuvres/AI_BoostAway.h"
#include "ai/AI_Choose.h"
#include "ai/manoeuvres/AI_Evade.h"
#include "ai/AI_Firing.h"
#include "ai/manoeuvres/AI_FlyToDistanceFromTarget.h"
#include "ai/manoeuvres/AI_FlyToRandomPoint.h"
#include "ai/manoeuvres/AI_FollowPath.h"
#include "ai/manoeuvres/AI_Jink.h"
#include "ai/manoeuvres/AI_Mining.h"
#include "ai/AI_MountAiming.h"
#include "ai/manoeuvres/AI_Path.h"
#include "ai/AI_PickTarget.h"
#include "ai/manoeuvres/AI_Pursue.h"
#include "ai/AI_Randomiser.h"
#include "ai/manoeuvres/AI_RollBellyTowardsNearest.h"
#include "ai/AI_RoundRobin.h"
#include "ai/AI_Steering.h"
#include "ai/AI_Target.h"
#include "ai/manoeuvres/AI_TurnTo.h"
#include "ai/AI_Turret.h"
#include "ai/BulkAiActions.h"
#include "ai/EnemyBase.h"
#include "ai/EnemySpawner.h"
#include "ai/EnemyWeaponChoice.h"
#include "ai/SpaceMine.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/data/TypeRegistry.h"

namespace {
template <class T>
void AddStateBehaviour(const char* name) {
    // The shared registry may already hold the name from an earlier call, for instance one made
    // with another TypeRegistry. The first factory is then kept.
    if (!plat::StateBehaviourRegistry::Has(name))
        plat::StateBehaviourRegistry::Add(
            name, [] { return std::unique_ptr<plat::StateMachineBehaviour>(new T()); });
}
}  // namespace

void RegisterAiTypes(plat::TypeRegistry& types) {
    SpaceMine::Register(types);
    AI_Firing::Register(types);
    AI_FollowPath::Register(types);
    AI_Mining::Register(types);
    AI_MountAiming::Register(types);
    AI_Path::Register(types);
    AI_PickTarget::Register(types);
    AI_Randomiser::Register(types);
    AI_RollBellyTowardsNearest::Register(types);
    AI_RoundRobin::Register(types);
    AI_Steering::Register(types);
    AI_Target::Register(types);
    AI_Turret::Register(types);
    AI_TurnTo::Register(types);
    BulkAiActions::Register(types);
    EnemyBase::Register(types);
    EnemySpawner::Register(types);
    EnemyWeaponChoice::Register(types);
    // The string is the lookup key and is not derived from the class, so renaming a class leaves
    // its key as it was. Each creation runs the factory again, so states made this way share no
    // instance and can keep their own fields.
    AddStateBehaviour<AI_BarrelRoll>("AI_BarrelRoll");
    AddStateBehaviour<AI_BoostAway>("AI_BoostAway");
    AddStateBehaviour<AI_Choose>("AI_Choose");
    AddStateBehaviour<AI_Evade>("AI_Evade");
    AddStateBehaviour<AI_FlyToDistanceFromTarget>("AI_FlyToDistanceFromTarget");
    AddStateBehaviour<AI_FlyToRandomPoint>("AI_FlyToRandomPoint");
    AddStateBehaviour<AI_Jink>("AI_Jink");
    AddStateBehaviour<AI_Pursue>("AI_Pursue");
}
