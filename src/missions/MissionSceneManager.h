#pragma once
// One per mission scene: binds the current stage to the scene when it wakes, dresses the scene
// and places the player ship when it starts, runs the stage's handlers, loads the next stage by
// itself in the warp and hyper transit scenes, and is the mission clock for timed events.
#include <memory>
#include <vector>

#include "cockpit/camera/ViewpointLocation.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/Routine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/math/Color.h"

class CurrentLocation;
class MissionStage;

class MissionSceneManager : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MissionSceneManager)

    struct TimedEvent {
        double timeFromStart = 0;  // game time at which it falls due
        int id = 0;
        float recurringDelay = 0;  // 0: fires once
        int cycles = 0;            // further firings still to come
    };

    // The live manager of the current scene; null once it is destroyed.
    static inline plat::PerWorld<plat::Ref<MissionSceneManager>> instance{};

    bool inWarp = false;   // the warp transit scene: the player's warp drive starts Active
    bool inHyper = false;  // the hyper transit scene: the player's hyper drive starts Active
    // What a transit scene fades from and to. White by default; a transit scene may choose a
    // softer colour, since the cut from a full cover to dark space at the arrival glares.
    plat::Color transitColour = plat::Color::white();
    Viewpoint::Location viewPointLocation = Viewpoint::Location::Pilot;
    std::vector<plat::GameObject*> playerspawn_hyper, playerspawn_warp, playerspawn_dock, playerspawn_space;

    // Due `timeFromNow` seconds from now; then again every `recurringDelay` seconds while
    // `cycles` remain.
    void AddTimedEvent(float timeFromNow, int id, float recurringDelay = 0, int cycles = 0);
    // Drops every pending event (a stage that starts in place does not inherit them).
    void ClearTimedEvents() {
        timedEvents.clear();
        added.clear();
    }
    int PendingTimedEvents() const { return int(timedEvents.size()); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUpStage(MissionStage& stage);
    // The stage's map and place replace the scene's own.
    static void PlaceOnMap(const MissionStage& stage, CurrentLocation& here);
    plat::Routine Transit();

    std::vector<TimedEvent> timedEvents;
    std::vector<TimedEvent> added;  // added during a pass; considered from the next frame
    bool duplicate = false;
    bool inPass = false;
};
