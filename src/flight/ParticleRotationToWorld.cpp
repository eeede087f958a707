/*
 * Awake looks up the particle system once, and LateUpdate copies the object's world Euler angles
 * into its start rotation, doing nothing if there is none.
 */
#include "flight/ParticleRotationToWorld.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"

using namespace plat;

void ParticleRotationToWorld::Register(TypeRegistry& types) { plat::Register<ParticleRotationToWorld>(types); }

void ParticleRotationToWorld::Awake() { particles_ = GetComponent<ParticleSystem>(); }

void ParticleRotationToWorld::LateUpdate() {
    if (!particles_) return;
    // The angles are in degrees and the start rotation in radians: 90 becomes about 1.571.
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    const Vector3 e = transform()->eulerAngles();
    particles_->startRotationX = e.x * kRadians;
    particles_->startRotationY = e.y * kRadians;
    particles_->startRotationZ = e.z * kRadians;
}
