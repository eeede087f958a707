#pragma once
// The scene's AI scheduler: every high-priority process runs every frame, and the others share
// a budget of eight calls per frame in rotation, which keeps the cost of large fights flat.
// It runs in LateUpdate, after the animators: the manoeuvre states have made their engine
// requests for the frame, so steering's avoidance goes on top of them, and the engines use the
// result in the next Update whatever their order against the scheduler.
#include <vector>

#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"

class AI_Process;

class AI_RoundRobin : public plat::Behaviour {
public:
    KORVANE_COMPONENT(AI_RoundRobin)

    static constexpr int processPerFrame = 8;
    static inline plat::PerWorld<AI_RoundRobin*> instance{nullptr};

    void AddAI(AI_Process* process);
    void RemoveAI(AI_Process* process);
    // Processes that started while no scheduler existed; the next scheduler takes them over.
    static void AddWaiting(AI_Process* process);
    static void RemoveWaiting(AI_Process* process);

    int currentIndex() const { return currentIndex_; }
    int NormalCount() const { return int(AIs.size()); }
    int HighPriorityCount() const { return int(highPri.size()); }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    static bool Runnable(const plat::Ref<AI_Process>& p);

    static inline plat::PerWorld<std::vector<plat::Ref<AI_Process>>> waiting{};
    std::vector<plat::Ref<AI_Process>> highPri;
    std::vector<plat::Ref<AI_Process>> AIs;
    int currentIndex_ = 0;
};
