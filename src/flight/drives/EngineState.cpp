/*
 * Turns an engine state into label text, with red markup for Offline and Jammed only.
 */
#include "flight/drives/EngineState.h"

#include <string>

std::string ToRtf(EngineState e) {
    switch (e) {
        case EngineState::Offline:
            return "<color=red>Offline</color>";
        case EngineState::Jammed:
            return "<color=red>Jammed</color>";
        case EngineState::Charging:
            return "Charging";
        case EngineState::Ready:
            return "Ready";
        case EngineState::Active:
            return "Active";
        case EngineState::Stalled:
            return "Stalled";
        case EngineState::Docking:
            return "Docking";
        case EngineState::Cruise:
            return "Cruise";
        case EngineState::None:
            return "None";
    }
    // Reached only by a value outside the enumeration: 9 gives "9". Without a default case,
    // compilers can warn about an unhandled new state.
    return std::to_string(int(e));
}
