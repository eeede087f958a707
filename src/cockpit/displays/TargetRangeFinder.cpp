/*
 * The constructor does all the work: direction and centre distance first, then the depth from
 * centre to surface, and last their difference. The depth comes from a raycast where the enemy
 * asks for one, and otherwise from its radius.
 */
#include "cockpit/displays/TargetRangeFinder.h"

#include "flight/Enemy.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/physics/Physics.h"

using namespace plat;

namespace {
const Transform& RootOf(const Transform& t) {
    const Transform* r = &t;
    while (r->parent()) r = r->parent();
    return *r;
}
}  // namespace

TargetRangeFinder::TargetRangeFinder(const Vector3& fromPosition, const Transform& target)
    : TargetRangeFinder(fromPosition, target, target.gameObject()->GetComponent<Enemy>()) {}

TargetRangeFinder::TargetRangeFinder(const Vector3& fromPosition, const Transform& target, const Enemy* enemy) {
    toTarget = target.position() - fromPosition;
    distanceToTargetCentre = toTarget.magnitude();
    // A target sitting on the from-position has no direction; leave it zero rather than NaN.
    if (distanceToTargetCentre > 0) toTargetNormalised = toTarget / distanceToTargetCentre;

    if (enemy) {
        if (enemy->needBetterSurfaceDistanceCheck && distanceToTargetCentre > 0) {
            RaycastHit hit;
            // The ray goes no further than the target's centre and passes through triggers.
            if (Physics::Raycast(fromPosition, toTargetNormalised, hit, distanceToTargetCentre, ~0,
                                 QueryTriggerInteraction::Ignore)) {
                centreToSurface = Vector3::Distance(hit.point, RootOf(target).position());
            }
        }
        // Zero here covers both a ray not cast and one that hit nothing. With a radius of 40, a
        // centre distance of 500 leaves 460 to the surface; from 30, inside the radius, the result
        // is -10.
        if (centreToSurface == 0) centreToSurface = enemy->radius;
    }
    distanceToTargetSurface = distanceToTargetCentre - centreToSurface;
}
