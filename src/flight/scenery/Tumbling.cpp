/*
 * Gives an object its random tumble once, at start: a coroutine waits until the shared random
 * tables are filled, then draws a rotation, a velocity and a spin from them. From then on the
 * physics body carries the motion, so nothing here runs per frame.
 */
#include "flight/scenery/Tumbling.h"

#include "core/CachedRandom.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

using namespace plat;

void Tumbling::Register(TypeRegistry& types) {
    plat::Register<Tumbling>(types, [](TypeBuilder<Tumbling>& t) {
        t.Field("minSpeed", &Tumbling::minSpeed);
        t.Field("maxSpeed", &Tumbling::maxSpeed);
        t.Field("minRotation", &Tumbling::minRotation);
        t.Field("maxRotation", &Tumbling::maxRotation);
    });
}

void Tumbling::Start() { StartCoroutine(Begin()); }

namespace {
// A point inside the sphere of radius `most`, replaced by one on the sphere of radius `least`
// when it falls inside that.
Vector3 AtLeast(CachedRandom& r, float least, float most) {
    // With the default speeds 1 and 10, a draw of length 0.05 scales to 0.5, which is under 1, so
    // a new direction of length 1 replaces it.
    const Vector3 v = r.inSpheres.GetNext() * most;
    return v.magnitude() < least ? r.onSpheres.GetNext() * least : v;
}
}  // namespace

Routine Tumbling::Begin() {
    while (!CachedRandom::Filled()) co_await Wait::NextFrame();
    CachedRandom& r = *CachedRandom::Filled();
    transform()->set_rotation(r.rots.GetNext());
    Rigidbody* rb = GetComponent<Rigidbody>();
    // Without a body the object still keeps its random rotation, but stays put.
    if (!rb) co_return;
    rb->set_rotation(transform()->rotation());
    rb->set_velocity(AtLeast(r, minSpeed, maxSpeed));
    rb->set_angularVelocity(AtLeast(r, minRotation, maxRotation) * Mathf::Deg2Rad);
}
