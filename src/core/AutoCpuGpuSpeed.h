#pragma once
// The headset's CPU and GPU speed governor. So far only the mode a mission scene gives it:
// the full range in play, the lowest level in the warp and hyper transit scenes. The level
// stepping by frame time comes with the development aids.
#include "platform/engine/core/Component.h"

class AutoCpuGpuSpeed : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AutoCpuGpuSpeed)

    static constexpr int kTopLevel = 6;
    int maxLevel = kTopLevel;  // highest level pair the governor may use
    bool highPerformance = false;

    bool HighPerformance() const { return highPerformance; }
    void set_HighPerformance(bool value) {
        highPerformance = value;
        maxLevel = value ? kTopLevel : 0;
    }
};
