#pragma once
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
