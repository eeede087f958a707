#pragma once
// Distance from a point to a target, both to its centre and to its surface. A plain value built
// once; the AI steers and keeps its distance with it.
#include "platform/math/Vector3.h"

namespace plat {
class Transform;
}
class Enemy;

class TargetRangeFinder {
public:
    // Without an Enemy on the target the surface is its centre. A target at the from-position
    // gives zero distances and a zero direction.
    TargetRangeFinder(const plat::Vector3& fromPosition, const plat::Transform& target);
    // With the target's Enemy already in hand (null: it has none), for callers that measure
    // every frame and keep it.
    TargetRangeFinder(const plat::Vector3& fromPosition, const plat::Transform& target, const Enemy* entity);

    plat::Vector3 toTarget;
    float distanceToTargetCentre = 0;
    plat::Vector3 toTargetNormalised;
    float centreToSurface = 0;
    float distanceToTargetSurface = 0;
};
