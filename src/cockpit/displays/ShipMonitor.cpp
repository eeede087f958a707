/*
 * Start finds the ship's parts among the parents, records which weapon bars are visible and runs
 * one Update at once, so the monitor does not open with stale values. Update then copies speeds,
 * armour and ammunition into the progress bars and takes the state line from StateText. A missing
 * part or widget is skipped without holding up the others.
 */
#include "cockpit/displays/ShipMonitor.h"

#include <algorithm>
#include <cmath>

#include "flight/drives/Engine.h"
#include "flight/damage/Health.h"
#include "flight/PlayerEnvironment.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Text.h"

using namespace plat;

void ShipMonitor::Start() {
    engine = GetComponentInParent<Engine>();
    health = GetComponentInParent<Health>();
    ws = GetComponentInParent<WeaponSystem>();
    playerEnv = GetComponentInParent<PlayerEnvironment>();
    if (armour && health) armour->Max = health->fullHealth;
    // These flags have to match the real bars, because UpdateWeapon calls SetActive only when the
    // wanted state differs from the flag. With the default of true, a bar that starts inactive
    // would never be switched on.
    showingPrimary = primaryWeapon && primaryWeapon->gameObject()->activeSelf();
    showingSecondary = secondaryWeapon && secondaryWeapon->gameObject()->activeSelf();
    Update();
}

// A missing weapon or one with infinite ammunition hides its bar. The flag belongs to the caller
// and is updated here together with the bar.
void ShipMonitor::UpdateWeapon(const Weapon* w, ProgressBar* bar, bool& showing) {
    if (!bar) return;
    const bool show = w && !w->AmmoIsInfinite();
    if (show != showing) {
        bar->gameObject()->SetActive(show);
        showing = show;
    }
    if (show) {
        bar->Value = w->ammo;
        bar->Max = w->maxAmmo;
    }
}

// Hyper, warp and dock come before the engine's state; any other environment falls through to it.
// States without a label, such as Active, give an empty text. The results are string literals, so
// the caller has nothing to free.
const char* ShipMonitor::StateText() const {
    if (playerEnv) {
        switch (playerEnv->Environment()) {
            case PlayerStartLocation::Hyper:
                return "HYPER";
            case PlayerStartLocation::Warp:
                return "WARP";
            case PlayerStartLocation::Dock:
                return "DOCK";
            default:
                break;
        }
    }
    if (!engine) return "";
    switch (engine->State()) {
        case EngineState::Offline:
            return "ENGINE OFF";
        case EngineState::Charging:
            return "CHARGING";
        case EngineState::Stalled: {
            // Blinks at 1 Hz: on in the first half of every second.
            const double t = Time::time;
            // The difference is the fraction of the current second: 12.3 gives 0.3 and shows the
            // text, 12.7 gives 0.7 and blanks it.
            return t - std::floor(t) < 0.5 ? "<color=#FF0000>STALL</color>" : "";
        }
        case EngineState::Docking:
            return "DOCKING";
        case EngineState::Cruise:
            return "CRUISE";
        default:
            return "";
    }
}

void ShipMonitor::Update() {
    if (engine) {
        const int requested = int(engine->requested_speed);
        const int top = int(engine->effectiveMaxForwardSpeed);
        if (setSpeed) {
            // The scale stretches when the request exceeds the top speed: a top of 200 and a
            // request of 250 give a Max of 250 and a full bar.
            setSpeed->Max = std::max(top, requested);
            setSpeed->Value = requested;
        }
        if (actualSpeed) {
            const int speed = int(engine->speed);
            actualSpeed->Max = std::max(top, speed);
            actualSpeed->Value = speed;
        }
    }
    if (armour && health) armour->Value = health->health;
    // The weapons are fetched anew each frame, so a change of weapon reaches the bar in the same
    // update.
    UpdateWeapon(ws ? ws->GetPrimary() : nullptr, primaryWeapon.get(), showingPrimary);
    UpdateWeapon(ws ? ws->GetSecondary() : nullptr, secondaryWeapon.get(), showingSecondary);
    if (engineOrEnvironemtState) engineOrEnvironemtState->set_text(StateText());
}

void ShipMonitor::Register(plat::TypeRegistry& types) {
    plat::Register<ShipMonitor>(types, [](TypeBuilder<ShipMonitor>& t) {
        t.Field("engineOrEnvironemtState", &ShipMonitor::engineOrEnvironemtState);
        t.Field("setSpeed", &ShipMonitor::setSpeed);
        t.Field("actualSpeed", &ShipMonitor::actualSpeed);
        t.Field("armour", &ShipMonitor::armour);
        t.Field("primaryWeapon", &ShipMonitor::primaryWeapon);
        t.Field("secondaryWeapon", &ShipMonitor::secondaryWeapon);
    });
}
