/*
 * Runs a hangar's docking as one timed coroutine. Opening for docking only prepares the scene,
 * while DockPlayerShip starts the sequence that takes the ship over. That sequence first brakes
 * the body through its velocity, then makes it kinematic and moves the ship with tweens, each
 * followed by a wait slightly longer than the tween. Since objects may disappear between frames,
 * it holds them through refs and tests them again after waits.
 */
#include "flight/station/Hanger.h"

#include <algorithm>
#include <string>

#include "core/GameEvents.h"
#include "flight/LineRendererFollow.h"
#include "flight/PlayerSingleton.h"
#include "flight/damage/Health.h"
#include "flight/drives/Engine.h"
#include "flight/radarTracked.h"
#include "flight/station/HangerDoors.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/tween/Tween.h"

using plat::Vector3;

void Hanger::Register(plat::TypeRegistry& types) {
    plat::Register<Hanger>(types, [](plat::TypeBuilder<Hanger>& t) {
        t.Field("id", &Hanger::id);
        t.Field("usable", &Hanger::usable);
        t.Field("doors", &Hanger::doors);
        t.Field("dockingEffects", &Hanger::dockingEffects);
        t.Field("dockingMidpoint", &Hanger::dockingMidpoint);
        t.Field("dockingClampRestPosition", &Hanger::dockingClampRestPosition);
        t.Field("dockingClamp", &Hanger::dockingClamp);
        t.Field("slowDownTime", &Hanger::slowDownTime);
        t.Field("tractorBeamSound", &Hanger::tractorBeamSound);
        t.Field("tractorBeams", &Hanger::tractorBeams);
        t.Field("tractorBeamWidth", &Hanger::tractorBeamWidth);
    });
}

HangerDoors* Hanger::Doors() const {
    // A door set in the scene wins over one found by searching the children.
    if (HangerDoors* d = doors.get()) return d;
    return GetComponentInChildren<HangerDoors>(true);
}

void Hanger::OpenForDocking() {
    openForDocking = true;
    // The delayed call goes by name, so it needs the "OpenDoors" binding that HangerDoors
    // registers. After the 3 s it has an effect only if the doors are then closed.
    if (HangerDoors* d = Doors()) d->Invoke("OpenDoors", 3);
    if (auto* blip = GetComponent<radarTracked>()) blip->set_enabled(true);
    ShowDockingEffects(true);
}

void Hanger::ShowDockingEffects(bool effectsOn) {
    for (auto& e : dockingEffects)
        if (plat::GameObject* go = e.get()) go->SetActive(effectsOn);
}

void Hanger::ReportDocked() { GameEvents::Get().docked.Raise(); }

void Hanger::DockPlayerShip() {
    plat::GameObject* ship = PlayerSingleton::player.get().get();
    if (!ship) {
        plat::Log::Error("Hanger '" + gameObject()->name() + "': no player ship to dock");
        return;
    }
    if (docking) return;
    // Set before the coroutine starts, so another call during the sequence returns at the test
    // above instead of starting a second one on the same ship.
    docking = true;
    StartCoroutine(DockProcedure(ship));
}

// Each beam's line is the one set on it, or else the line component on the same object; beams with
// neither are passed over.
void Hanger::SetBeamWidth(float width) const {
    for (auto& b : tractorBeams)
        if (LineRendererFollow* beam = b.get())
            if (plat::LineRenderer* line = beam->lineRenderer ? beam->lineRenderer.get()
                                                              : beam->GetComponent<plat::LineRenderer>())
                line->widthMultiplier = width;
}

plat::Routine Hanger::DockProcedure(plat::GameObject* shipObject) {
    using plat::Tween;
    namespace Wait = plat::Wait;
    // The raw pointer is good only until the first wait. The ref can be tested afterwards to see
    // whether the ship still exists.
    plat::Ref<plat::GameObject> ship(shipObject);
    // Each part the sequence drives is checked: a ship without one still docks, without that part.
    Health* health = shipObject->GetComponent<Health>();
    Engine* engine = shipObject->GetComponent<Engine>();
    plat::Rigidbody* body = shipObject->GetComponent<plat::Rigidbody>();
    // The nav computer is found by what it answers to: flight does not include the missions.
    plat::Component* navComp = nullptr;
    for (plat::Component* c : shipObject->GetComponentsInChildren<plat::Component>(true)) {
        if (c->HasMethod("ShowLogTab")) {
            navComp = c;
            break;
        }
    }
    // Each absent part adds its name with a leading space, so a ship lacking two gives one warning
    // ending in, say, "has no Engine Rigidbody".
    std::string missing;
    if (!health) missing += " Health";
    if (!engine) missing += " Engine";
    if (!body) missing += " Rigidbody";
    if (!navComp) missing += " nav computer";
    if (!missing.empty())
        plat::Log::Warning("Hanger '" + gameObject()->name() + "': the docking ship '" + shipObject->name() +
                           "' has no" + missing + "; docking goes on without");
    // From the first wait on, these parts are reached through refs, for the same reason as the
    // ship.
    plat::Ref<Health> healthRef(health);
    plat::Ref<Engine> engineRef(engine);
    plat::Ref<plat::Rigidbody> bodyRef(body);
    plat::Ref<plat::Component> navRef(navComp);

    // 1. Out of harm's way, and the engine leaves the body to the beams.
    if (health) health->set_enabled(false);
    if (engine) {
        engine->globalVelocity = Vector3::zero();
        engine->SetRequested(0.0f);
        engine->set_State(EngineState::Docking);
    }
    // 2. Off the radar; the beams reach out at no width.
    if (auto* blip = GetComponent<radarTracked>()) blip->set_VisibleOnRadar(false);
    if (plat::AudioSource* s = tractorBeamSound.get()) s->Play();
    // The width drops to zero before the beams are switched on, so they do not appear at a width
    // left from before.
    SetBeamWidth(0);
    for (auto& b : tractorBeams) {
        if (LineRendererFollow* beam = b.get()) {
            beam->gameObject()->SetActive(true);
            beam->startObject = beam->gameObject();
            beam->endObject = ship;
        }
    }
    // 3-4. The beams stop the ship, widening as they take hold.
    const double start = plat::Time::time, end = start + double(slowDownTime);
    // The braking blends from this entry velocity rather than the current one, which makes the
    // slowdown linear in time.
    const Vector3 entry = body ? body->velocity() : Vector3::zero();
    // Ends at a speed of 1 or less, or when the time is up. With the defaults, a ship entering at
    // 100 is set to 50 after 0.25 s, with the beams at 12.5. A `slowDownTime` of 0 fails the time
    // test at once, so the division below is not reached.
    while (bodyRef && bodyRef->velocity().magnitude() > 1 && plat::Time::time < end) {
        const float k = std::clamp(float((plat::Time::time - start) / double(slowDownTime)), 0.0f, 1.0f);
        bodyRef->set_velocity(Vector3::Lerp(entry, Vector3::zero(), k));
        SetBeamWidth(k * tractorBeamWidth);
        co_await Wait::NextFrame();
    }
    if (!ship) co_return;
    // 5. Held: carried to the midpoint while the clamp swings to its rest.
    if (plat::Rigidbody* b = bodyRef.get()) {
        // Any remaining motion is cleared, then the body becomes kinematic so that forces and
        // collisions do not push against the tweens that now place the ship.
        b->set_velocity(Vector3::zero());
        b->set_angularVelocity(Vector3::zero());
        b->set_isKinematic(true);
    }
    // The loop can end early or be skipped for a slow ship, so the full width is set here.
    SetBeamWidth(tractorBeamWidth);
    plat::TweenOptions spring, smooth;
    spring.ease = plat::Ease::Spring;
    smooth.ease = plat::Ease::EaseInOutQuad;
    if (plat::GameObject* clamp = dockingClamp.get()) Tween::LocalRotateTo(clamp, Vector3::zero(), 2, spring);
    if (plat::GameObject* mid = dockingMidpoint.get()) {
        // The move takes 4 s and the turn 3 s side by side, so both fit within the 4.1 s wait.
        // Lengthening either means raising `kToMidpoint` too, or the next tween would overlap it.
        Tween::MoveTo(ship.get(), mid->transform()->position(), 4, smooth);
        Tween::RotateTo(ship.get(), mid->transform()->rotation(), 3, smooth);
    }
    co_await Wait::Seconds(kToMidpoint);
    // 6. Turned to the clamp.
    plat::GameObject* rest = dockingClampRestPosition.get();
    // Only the rotation changes here, in 2 s of the 2.1 s wait; the ship stays at the midpoint
    // until it is aligned.
    if (ship && rest) Tween::RotateTo(ship.get(), rest->transform()->rotation(), 2, smooth);
    co_await Wait::Seconds(kTurnToClamp);
    // 7. Let go of, and set down on the clamp.
    for (auto& b : tractorBeams)
        if (LineRendererFollow* beam = b.get()) beam->gameObject()->SetActive(false);
    // Fetched again because the rest object may have gone during the wait.
    rest = dockingClampRestPosition.get();
    if (ship && rest) Tween::MoveTo(ship.get(), rest->transform()->position(), 2, smooth);
    co_await Wait::Seconds(kToClamp);
    // 8. Shut in.
    if (plat::AudioSource* s = tractorBeamSound.get()) s->Stop();
    ShowDockingEffects(false);
    // CloseDoors acts only on fully open doors; in any other state this call leaves them as they
    // are.
    if (HangerDoors* d = Doors()) d->CloseDoors();
    if (plat::Component* nav = navRef.get()) nav->CallMethod("ShowLogTab");
    co_await Wait::Seconds(kSettle);
    // 9. Docked.
    docking = false;
    // The report is raised before the engine leaves its Docking state for Offline.
    ReportDocked();
    if (Engine* e = engineRef.get()) e->set_State(EngineState::Offline);
}
