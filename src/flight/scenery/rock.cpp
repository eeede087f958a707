/*
 * Randomises a body's rotation and drift and the object's size once, at start.
 */
#include "flight/scenery/rock.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody.h"

using namespace plat;

void rock::Register(TypeRegistry& types) { plat::Register<rock>(types); }

void rock::Start() {
    if (Rigidbody* rb = GetComponent<Rigidbody>()) {
        rb->set_rotation(Random::rotationUniform());
        rb->set_velocity(Random::insideUnitSphere());
    }
    // One factor multiplies all three axes of the existing scale, so proportions hold, body or
    // not.
    transform()->set_localScale(transform()->localScale() * Random::Range(0.5f, 20.0f));
}
