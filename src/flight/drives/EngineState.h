#pragma once
#include <string>

#include "platform/engine/data/EnumNames.h"
// The state of a ship's engine, shared with its warp and hyper drives.

enum class EngineState {
    Offline = 0,
    Jammed = 1,
    Charging = 2,
    Ready = 3,
    Active = 4,
    Stalled = 5,
    Docking = 6,
    Cruise = 7,
    None = 8
};
KORVANE_ENUM_NAMES(EngineState, "Offline", "Jammed", "Charging", "Ready", "Active", "Stalled", "Docking",
                   "Cruise", "None")

// The rich-text label of a drive's state. A state without a colour of its own shows its plain
// name, and a value outside the enumeration its number: a label must never fail its frame.
std::string ToRtf(EngineState e);
