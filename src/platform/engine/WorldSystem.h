#pragma once
// A facility that takes part in the frame (physics, animation, audio, input, rendering).

namespace plat {

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    virtual void Poll() {}                   // frame start: input, network, loads
    virtual void FixedStep(float /*dt*/) {}  // after FixedUpdate, each fixed step
    virtual void Animate(float /*dt*/) {}    // after routines, before LateUpdate
    virtual void Present() {}                // after LateUpdate
    virtual void EndOfFrame() {}
};

}  // namespace plat
