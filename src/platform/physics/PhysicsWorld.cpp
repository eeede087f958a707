/*
 * Owns a physics scene and passes each fixed step on to it.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/detail/PhysicsScene.h"

namespace plat {

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<phys::PhysicsScene>()) {}

// Defined here because unique_ptr needs the complete PhysicsScene type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { scene_->Step(dt); }

}  // namespace plat
