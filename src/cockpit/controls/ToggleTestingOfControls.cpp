/*
 * Only logs an error; the menu reference is not used.
 */
#include "cockpit/controls/ToggleTestingOfControls.h"

#include "platform/engine/Log.h"

void ToggleTestingOfControls::Toggle() {
    plat::Log::Error("ToggleTestingOfControls.Toggle: the test flight is not built yet");
}
