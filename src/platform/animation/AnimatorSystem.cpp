#include "platform/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"

namespace plat {

void AnimatorSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    // Nulled, not erased: removal may happen while the list is being stepped.
    for (auto& p : animators_) {
        if (p == a) {
            p = nullptr;
            dirty_ = true;
        }
    }
}

size_t AnimatorSystem::count() const {
    return size_t(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::Animate(float dt) {
    // Game time: a paused game (time scale 0) holds every state machine where it is.
    if (dt > 0) {
        for (size_t i = 0; i < animators_.size(); ++i) {
            if (Animator* a = animators_[i]) a->Step(dt);
        }
    }
    if (dirty_) {
        std::erase(animators_, nullptr);
        dirty_ = false;
    }
}

}  // namespace plat
