#pragma once
// Whether a scene query reports trigger colliders.

namespace plat {

enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers says
    Ignore,
    Collide,
};

}  // namespace plat
