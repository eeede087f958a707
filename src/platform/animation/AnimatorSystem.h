#pragma once
// Steps every enabled animator of a world once per frame, after the routines and before LateUpdate.
#include <cstddef>
#include <vector>

#include "platform/engine/WorldSystem.h"

namespace plat {

class Animator;

class AnimatorSystem : public WorldSystem {
public:
    void Add(Animator* a);
    void Remove(Animator* a);
    void Animate(float dt) override;
    size_t count() const;

private:
    std::vector<Animator*> animators_;
    bool dirty_ = false;
};

}  // namespace plat
