/*
 * Start runs a coroutine that calls TryLoad until no binding in the motion or virtual-stick list
 * waits for its controller.
 */
#include "cockpit/controls/LateLoadControls.h"

#include "core/Config.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void LateLoadControls::Register(TypeRegistry& types) {
    plat::Register<LateLoadControls>(types, [](TypeBuilder<LateLoadControls>&) {});
}

bool LateLoadControls::TryLoad() {
    bool waiting = false;
    // Both lists are searched whichever scheme is active.
    for (Config::ControlList* list : {&*Config::xrControlData, &*Config::virtualControlData}) {
        for (ShipControlData& d : *list) {
            if (!d.awaitingController) continue;
            d.FindMotionController();
            // Once set, the flag stays set, so one binding still waiting keeps the loop going even
            // if later ones are found.
            waiting |= d.awaitingController;
        }
    }
    return waiting;
}

void LateLoadControls::Start() {
    Config::Init();
    StartCoroutine([]() -> Routine {
        do {
            co_await Wait::RealSeconds(1);
        } while (TryLoad());
    });
}
