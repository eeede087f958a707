/*
 * Feeds the cockpit gauges for armour, speed, weapons and target from the ship's components. Start
 * finds the sources, subscribes to their events and launches Build, which finds or creates the
 * gauges and sets ready_; until then Update does nothing. Armour, speed and the primary weapon are
 * refreshed each frame, the secondary weapon, target and environment text only on throttled
 * frames. Engine and environment events merely raise envOrEngChanged, while a target change is
 * applied at once.
 */
#include "cockpit/displays/Dials.h"

#include <cmath>

#include "cockpit/pointer/AssignEventSystemRay.h"
#include "cockpit/displays/Bar.h"
#include "cockpit/displays/Dial.h"
#include "cockpit/radar/TargetByGazing.h"
#include "cockpit/displays/ToolTip.h"
#include "core/CurrentMission.h"
#include "flight/drives/Engine.h"
#include "flight/damage/Health.h"
#include "flight/PlayerEnvironment.h"
#include "flight/weapons/WeaponSystem.h"
#include "flight/radarTracked.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

using namespace plat;

void Dials::Start() {
    engine = GetComponentInParent<Engine>();
    if (engine) onEngine = engine->onEngineStateChanged.Add([this](Engine*) { envOrEngChanged = true; });
    playerEnv = GetComponentInParent<PlayerEnvironment>();
    if (playerEnv)
        onEnv = playerEnv->onEnvironmentChanged.Add([this](PlayerEnvironment*) { envOrEngChanged = true; });
    health = GetComponentInParent<Health>();
    ws = GetComponentInParent<WeaponSystem>();
    // The targeting component may sit anywhere on the ship, so the search starts at the root and
    // not among the parents.
    targetting = transform()->root()->gameObject()->GetComponentInChildren<TargetByGazing>();
    if (targetting) onTarget = targetting->OnTargetChanged.Add([this](radarTracked* t) { TargetChanged(t); });
    StartCoroutine(Build());
}

// Returns null when the position or template is missing or the template holds no Dial; users of
// the gauges therefore test for null.
Dial* Dials::MakeDial(Transform* at, const std::string& icon, Color colour) {
    GameObject* go = at && dialTemplate ? Instantiate(dialTemplate, at) : nullptr;
    Dial* d = go ? go->GetComponentInChildren<Dial>() : nullptr;
    if (d) {
        d->SetIcon(icon);
        d->SetColour(colour);
    }
    return d;
}

Bar* Dials::MakeBar(Transform* at, const std::string& icon, Color colour) {
    GameObject* go = at && barTemplate ? Instantiate(barTemplate, at) : nullptr;
    Bar* b = go ? go->GetComponentInChildren<Bar>() : nullptr;
    if (b) {
        b->SetIcon(icon);
        b->SetColour(colour);
    }
    return b;
}

Routine Dials::Build() {
    auto under = [](const Ref<Transform>& t) { return t ? t->gameObject() : nullptr; };
    // Without create, the gauges already placed under the positions are used as they are, and the
    // icon and colour settings are not applied to them.
    if (!create) {
        if (GameObject* g = under(armorPosition)) armor = g->GetComponentInChildren<Dial>();
        if (GameObject* g = under(speedPosition)) speed = g->GetComponentInChildren<Dial>();
        if (GameObject* g = under(primaryPosition)) primary = g->GetComponentInChildren<Bar>();
        if (GameObject* g = under(secondaryPosition)) secondary = g->GetComponentInChildren<Bar>();
        if (GameObject* g = under(targetPosition)) target = g->GetComponentInChildren<Dial>();
    } else {
        // One gauge a frame spreads the cost of building them.
        co_await Wait::NextFrame();
        armor = MakeDial(armorPosition.get(), armorIcon, armorColour);
        co_await Wait::NextFrame();
        speed = MakeDial(speedPosition.get(), speedIcon, speedColour);
        co_await Wait::NextFrame();
        primary = MakeBar(primaryPosition.get(), primaryIcon, primaryColour);
        co_await Wait::NextFrame();
        secondary = MakeBar(secondaryPosition.get(), secondaryIcon, secondaryColour);
        co_await Wait::NextFrame();
        target = MakeDial(targetPosition.get(), targetIcon, targetColour);
        auto* ray = transform()->root()->gameObject()->GetComponentInChildren<AssignEventSystemRay>();
        // New canvases do not know the ship's camera, so they are given the one that sits with the
        // AssignEventSystemRay component.
        if (Camera* cam = ray ? ray->GetComponent<Camera>() : nullptr) {
            for (Component* g :
                 {static_cast<Component*>(armor.get()), static_cast<Component*>(speed.get()),
                  static_cast<Component*>(primary.get()), static_cast<Component*>(secondary.get()),
                  static_cast<Component*>(target.get())}) {
                // A gauge that could not be made is null and has no canvases to set.
                if (!g) continue;
                for (Canvas* c : g->GetComponentsInChildren<Canvas>(true)) c->worldCamera = cam;
            }
        }
    }
    // Tooltips need a current mission that asks for them; without one the texts stay as they are.
    if (const auto m = CurrentMission::Get(); m && m->showTooltips) {
        auto tip = [](Component* g, const std::string& text) {
            if (ToolTip* t = g ? g->GetComponentInChildren<ToolTip>(true) : nullptr) t->text = text;
        };
        tip(armor.get(), armorToolTip);
        tip(speed.get(), speedToolTip);
        tip(primary.get(), primaryToolTip);
        tip(secondary.get(), secondaryToolTip);
        tip(target.get(), targetToolTip);
    }
    // Set only after all gauges are assigned, since it opens up Update and lets TargetChanged
    // refresh the target gauge.
    ready_ = true;
    // A target picked while the gauges were being built shows now.
    if (targetting && targetting->Target()) TargetChanged(targetting->Target());
}

void Dials::Update() {
    // Build may take several frames, during which the gauges are still incomplete.
    if (!ready_) return;
    if (armor && health) armor->SetFill(health->GetHealthPercentage());
    if (engine) {
        // A ship that cannot move forward reads as standing still.
        if (speed) speed->SetFill(engine->maxForwardSpeed > 0 ? engine->speed / engine->maxForwardSpeed : 0);
        if (requestedSpeed) requestedSpeed->SetFill(engine->requested_speed_percentage);
    }
    // A ship may have no weapon system or no primary weapon; the bar then keeps its last look.
    Weapon* pri = ws ? ws->instantiatedPrimaryWeapon.get() : nullptr;
    if (pri && primary) {
        if (pri->AmmoIsInfinite()) {
            primary->SetInfinite();
        } else {
            primary->SetFill(pri->AmmoPercent());
        }
    }
    // Everything below runs once per `throttle` ready frames: with 5, four frames return here and
    // the fifth goes on. A value of 1 or less lets each frame through.
    if (++throttleCount < throttle) return;
    throttleCount = 0;
    Weapon* sec = ws ? ws->instantiatedSecondaryWeapon.get() : nullptr;
    if (sec && secondary) {
        // An empty weapon is shown as an empty bar even when it is not ready, because the
        // reloading mark would promise a round that is not there.
        if (sec->ready || sec->ammo <= 0) {
            secondary->SetQty(sec->ammo, sec->maxAmmo);
        } else {
            secondary->SetReloading();
        }
    }
    UpdateTarget();
    if (envOrEngChanged) {
        // Cleared before the text is rebuilt, so several changes between two throttled frames cost
        // a single update.
        envOrEngChanged = false;
        UpdateEnvironmentText();
    }
}

// The environment takes precedence over the engine: STALL appears only outside hyper, warp and
// dock. Without a PlayerEnvironment the ship counts as being in space.
void Dials::UpdateEnvironmentText() {
    if (!speed) return;
    const PlayerStartLocation where = playerEnv ? playerEnv->Environment() : PlayerStartLocation::Space;
    switch (where) {
        case PlayerStartLocation::Hyper:
            speed->SetText("HYPER");
            break;
        case PlayerStartLocation::Warp:
            speed->SetText("WARP");
            break;
        case PlayerStartLocation::Dock:
            speed->SetText("DOCK");
            break;
        default:
            // The empty string hides the text, which also removes an earlier word such as WARP
            // once the ship is back in space.
            speed->SetText(engine && engine->State() == EngineState::Stalled ? "STALL" : "");
            break;
    }
}

// Called by the targeting event and once more at the end of Build, so it must cope with a target
// gauge that does not exist yet. Null means that nothing is targeted.
void Dials::TargetChanged(radarTracked* t) {
    if (target) {
        if (t) {
            target->SetIcon(t->icon);
            target->SetColour(t->blipColor);
        } else {
            // An empty icon name also disables the icon image.
            target->SetIcon("");
            target->SetColour(Color::red());
            target->SetText("");
            target->SetFill(0);
        }
    }
    // Looked up once per target change, so UpdateTarget does not search for the component each
    // time. It stays null for a target without Health, whose gauge then reads empty.
    targetHealth = t ? t->GetComponent<Health>() : nullptr;
    // Shows the new target's health and distance straight away instead of on the next throttled
    // frame.
    if (ready_) UpdateTarget();
}

// Refreshes what changes while the target stays the same: its health and its distance. Icon and
// colour are set in TargetChanged.
void Dials::UpdateTarget() {
    if (!target) return;
    // A target with more damage than health shows an empty gauge.
    target->SetFill(targetHealth ? std::max(0.0f, targetHealth->GetHealthPercentage()) : 0);
    radarTracked* t = targetting ? targetting->Target() : nullptr;
    if (t && t->ShowDistance()) {
        const float d = Vector3::Distance(transform()->position(), t->transform()->position());
        // Rounded to the nearest whole unit, so 1234.6 reads 1235, and the text is rewritten only
        // when that number changes.
        target->SetTextAsValue(int(std::lround(d)));
        showingTargetDistance = true;
    } else if (showingTargetDistance) {
        // The flag makes this happen once, when a distance was shown and the target is gone or no
        // longer shows one.
        target->SetText("");
        showingTargetDistance = false;
    }
}

// The names registered here are the keys of the fields, so renaming a member does not require
// changing its string.
void Dials::Register(plat::TypeRegistry& types) {
    plat::Register<Dials>(types, [](TypeBuilder<Dials>& t) {
        t.Field("armorPosition", &Dials::armorPosition);
        t.Field("speedPosition", &Dials::speedPosition);
        t.Field("primaryPosition", &Dials::primaryPosition);
        t.Field("secondaryPosition", &Dials::secondaryPosition);
        t.Field("targetPosition", &Dials::targetPosition);
        t.Field("armorIcon", &Dials::armorIcon);
        t.Field("speedIcon", &Dials::speedIcon);
        t.Field("primaryIcon", &Dials::primaryIcon);
        t.Field("secondaryIcon", &Dials::secondaryIcon);
        t.Field("targetIcon", &Dials::targetIcon);
        t.Field("armorColour", &Dials::armorColour);
        t.Field("speedColour", &Dials::speedColour);
        t.Field("primaryColour", &Dials::primaryColour);
        t.Field("secondaryColour", &Dials::secondaryColour);
        t.Field("targetColour", &Dials::targetColour);
        t.Field("armorToolTip", &Dials::armorToolTip);
        t.Field("speedToolTip", &Dials::speedToolTip);
        t.Field("primaryToolTip", &Dials::primaryToolTip);
        t.Field("secondaryToolTip", &Dials::secondaryToolTip);
        t.Field("targetToolTip", &Dials::targetToolTip);
        t.Field("dialTemplate", &Dials::dialTemplate);
        t.Field("barTemplate", &Dials::barTemplate);
        t.Field("requestedSpeed", &Dials::requestedSpeed);
        t.Field("create", &Dials::create);
    });
}
