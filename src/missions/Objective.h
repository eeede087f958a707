#pragma once
// A mission objective: a brief, primary or secondary, and a state that may only change along a
// fixed table of allowed changes.
#include <string>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

class MissionStage;
class NavPoint;

// An object only for its handle: marks and panels that outlive their stage hold it by one.
class Objective : public plat::Object {
public:
    enum class OState { Hidden = 0, Pending = 1, InProgress = 2, Failed = 3, Complete = 4 };
    struct OStateChange {
        OState from;
        OState to;
    };

    bool primary = false;
    std::string brief;
    plat::Event<Objective*> OnStateChanged;  // after every real change of State
    MissionStage* stage = nullptr;           // owning stage; set by the builders
    std::vector<OStateChange> validChanges = DefaultChanges();
    NavPoint* navPoint = nullptr;  // bound by a fly-to objective when its stage starts

    OState State() const { return state; }
    // A change outside validChanges is refused with a warning; the same state again is ignored.
    void set_State(OState value);

    // A bound nav point was reached: completes an InProgress objective and tells the stage.
    void OnReached(NavPoint* aNavPoint);

    // The Objectives tab: the current stage's objectives, one line each.
    static std::string AllToString(bool showFull);

    static const char* Name(OState s);
    // The rich-text label; a value outside the enumeration shows its number.
    static std::string ToRtf(OState s);

private:
    static std::vector<OStateChange> DefaultChanges();
    OState state = OState::Hidden;
};
