#pragma once
// What an animator layer is playing: a state and how far through it.
#include <string_view>

#include "platform/animation/AnimatorController.h"

namespace plat {

struct AnimatorStateInfo {
    const AnimatorStateData* state = nullptr;
    float normalizedTime = 0;  // keeps counting past 1: 1.5 is halfway through the second pass
    float length = 0;          // seconds
    float speed = 1;
    bool loop = false;
    int shortNameHash = 0;
    int fullPathHash = 0;

    // The short name ("Jink") or the layer-qualified one ("Base Layer.Jink").
    bool IsName(std::string_view name) const {
        return state && (state->name == name || state->fullName == name);
    }
    std::string_view name() const { return state ? std::string_view(state->name) : std::string_view(); }
};

}  // namespace plat
