/*
 * Registers the Animator component with the type registry it is given.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"

namespace plat {

void RegisterAnimationTypes(TypeRegistry& types) {
    Animator::Register(types);
}

}  // namespace plat
