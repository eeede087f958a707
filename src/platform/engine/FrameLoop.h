#pragma once
// A world's per-frame hook lists: the components waiting for Start and the ones on Update,
// LateUpdate and FixedUpdate, each run at most once a pass. Only components that override a
// hook stay on its list.
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace plat {

class FrameLoop {
public:
    enum List { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };

    // After OnEnable: a component not started yet waits for Start, a started one rejoins its lists.
    void Enabled(Component* c);
    void RunStarts();
    void RunList(int list);
    // The fixed steps the frame's scaled time covers; step(fdt) runs the rest of each.
    template <class F>
    void RunFixedSteps(Clock& clock, F&& step);
    // Off every list (disabled or destroyed); the slot is reclaimed by Compact.
    void Remove(Component* c);
    void Compact();

private:
    void Enlist(Component* c);

    std::vector<Component*> lists_[3];
    bool listsDirty_[3] = {false, false, false};
    long long listPass_[3] = {0, 0, 0};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startsNow_;
    double fixedAccumulator_ = 0;
};

template <class F>
void FrameLoop::RunFixedSteps(Clock& clock, F&& step) {
    const float fdt = clock.fixedDeltaTime > 0 ? clock.fixedDeltaTime : 0.02f;
    fixedAccumulator_ += clock.deltaTime;
    const float frameDt = clock.deltaTime;
    // The small slack keeps 0.02 s worth of uneven frames from losing a step to rounding.
    while (fixedAccumulator_ + 1e-7 >= fdt) {
        fixedAccumulator_ -= fdt;
        clock.fixedTime += fdt;
        clock.inFixedTimeStep = true;
        clock.deltaTime = fdt;
        RunList(kFixedUpdate);
        step(fdt);
        clock.inFixedTimeStep = false;
        clock.deltaTime = frameDt;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

}  // namespace plat
