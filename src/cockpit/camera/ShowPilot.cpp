/*
 * Hides the pilot's body and head when the setting is off or ForceHide has run; otherwise Set does
 * no more than switch the head on if showHead asks for it, and leaves the body as it is.
 */
#include "cockpit/camera/ShowPilot.h"

#include "core/Config.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void ShowPilot::Set() {
    if (!Config::pilot || forceHidden) {
        if (pilot) pilot->SetActive(false);
        if (head) head->SetActive(false);
    } else if (showHead && head) {
        head->SetActive(true);
    }
}

// The flag outlasts this call, so a later Set takes the hiding branch whatever the setting says.
void ShowPilot::ForceHide() {
    forceHidden = true;
    Set();
}

void ShowPilot::Register(plat::TypeRegistry& types) {
    plat::Register<ShowPilot>(types, [](TypeBuilder<ShowPilot>& t) {
        t.Field("pilot", &ShowPilot::pilot);
        t.Field("head", &ShowPilot::head);
        t.Field("showHead", &ShowPilot::showHead);
    });
}
