#pragma once
// Plays the success and failure sounds of the current stage's objectives.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

class Objective;

class ObjectiveMonitor : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ObjectiveMonitor)
    static inline plat::PerWorld<plat::Ref<ObjectiveMonitor>> instance{};

    plat::Ref<plat::AudioSource> audioSource;
    std::shared_ptr<plat::AudioClip> objectiveSucceeded, objectiveFailed;

    void Start() override;
    void OnDestroy() override;

private:
    void OnChanged(Objective* o);
    // One per watched objective; they end with the monitor, whatever stage is current by then.
    std::vector<plat::Subscription> watched;
};
