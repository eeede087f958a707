#pragma once
// One piece of an AI ship's or turret's work (steering, firing, turret or mount aiming). It does
// not run from a frame hook of its own: the scene's AI_RoundRobin calls it, every frame for
// high-priority processes and in a shared rotation for the others.
#include "platform/engine/Essentials.h"

class AI_Process : public plat::Behaviour {
public:
    // One step of the work, called by the scheduler.
    virtual void ProcessAI() = 0;
    // True for a process that must run every frame.
    virtual bool HighPriority() const = 0;

    // Subclasses that start or are destroyed call these first.
    void Start() override;
    void OnDestroy() override;

protected:
    plat::Transform* thisTransform = nullptr;
};
