#pragma once
// The physics facility of one world: steps the simulation each fixed step, then calls back.
#include <memory>

#include "platform/engine/WorldSystem.h"

namespace plat {

namespace phys {
class PhysicsScene;
}

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    phys::PhysicsScene& scene() { return *scene_; }

private:
    std::unique_ptr<phys::PhysicsScene> scene_;
};

}  // namespace plat
