/*
 * Flies a ship from requests. Callers store turn, strafe and speed requests as fractions, or a
 * turn in degrees, and Step turns them each frame into speed, rotation and rigidbody velocity. The
 * engine state decides how much of that applies: ToggleCruise moves it through charging to cruise,
 * a hard collision stalls it and a timed call restarts it. OnNetSerialize sends the position,
 * rotation and requests to other peers, which store them for their own Step.
 */
#include "flight/drives/Engine.h"

#include <algorithm>
#include <cmath>

#include "core/CachedRandom.h"
#include "core/Config.h"
#include "flight/Enemy.h"
#include "flight/damage/Health.h"
#include "flight/drives/HyperDrive.h"
#include "flight/damage/ImpactManager.h"
#include "flight/PlayerEnvironment.h"
#include "flight/PlayerMovement.h"
#include "flight/drives/WarpDrive.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetView.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include <nlohmann/json.hpp>

using namespace plat;

namespace {

// A strafe axis in content: {"max": .., "min": .., "rate": ..}; writing it fits the axis.
bool ReadThruster(Engine::Thruster& t, const Json& j, LoadContext& ctx) {
    // An explicit null removes the axis: the default Thruster is not present, so Step skips it.
    if (j.is_null()) {
        t = Engine::Thruster{};
        return true;
    }
    if (!j.is_object()) return false;
    // Filled apart and assigned at the end, so a bad number leaves the engine's axis as it was.
    // Keys that are left out keep their defaults.
    Engine::Thruster n;
    n.present = true;
    for (auto [key, field] : {std::pair{"max", &n.max}, {"min", &n.min}, {"rate", &n.rate}}) {
        if (!j.contains(key)) continue;
        if (!FieldCodec<float>::Read(j[key], *field, ctx)) return false;
    }
    t = n;
    return true;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Moves `from` one step toward `to`, or onto it when it is within the step.
float StepToward(float from, float to, float step) {
    // From 0.9 toward 1 with a step of 0.3 the result is exactly 1, so a speed settles on its
    // target instead of swinging around it.
    if (std::fabs(to - from) > step) return from + (to > from ? step : -step);
    return to;
}

}  // namespace

void Engine::Register(plat::TypeRegistry& types) {
    plat::Register<Engine>(types, [](TypeBuilder<Engine>& t) {
        t.Field("restartTime", &Engine::restartTime);
        t.Field("maxForwardSpeed", &Engine::maxForwardSpeed);
        t.Field("speedRate", &Engine::speedRate);
        t.Field("yawRate", &Engine::yawRate);
        t.Field("pitchRate", &Engine::pitchRate);
        t.Field("rollRate", &Engine::rollRate);
        t.Field("cruise_speed_percentage", &Engine::cruise_speed_percentage);
        t.Field("minPercentToEnterCruise", &Engine::minPercentToEnterCruise);
        // The strafe axes need a reader of their own because reading one also marks it as present.
        t.Custom("strafe_rl",
                 [](Engine& e, const Json& j, LoadContext& c) { return ReadThruster(e.strafe_rl, j, c); });
        t.Custom("strafe_ud",
                 [](Engine& e, const Json& j, LoadContext& c) { return ReadThruster(e.strafe_ud, j, c); });
        t.Field("oneShotAudio", &Engine::oneShotAudio);
        t.Field("chargingTime", &Engine::chargingTime);
        t.Field("chargingSound", &Engine::chargingSound);
        t.Field("exitChargingSound", &Engine::exitChargingSound);
        t.Field("enterCruiseSound", &Engine::enterCruiseSound);
        t.Field("exitCruiseSound", &Engine::exitCruiseSound);
        t.Field("cannotCruiseSound", &Engine::cannotCruiseSound);
        t.Field("stallSound", &Engine::stallSound);
        t.Field("restartSound", &Engine::restartSound);
        t.Field("surface", &Engine::surface);
        t.Field("stallImpulse", &Engine::stallImpulse);
        t.Field("minImpactDamageToInflict", &Engine::minImpactDamageToInflict);
        t.Bind("EngineRestart", &Engine::EngineRestart);
        t.Bind("ToggleCruise", &Engine::ToggleCruise);
    });
}

// The request scales max alone, in both directions, and min then limits the reverse side. With max
// 10, min -5, rate 20 and dt 0.1, a request of -1 aims at -10 in steps of 2 but stops at -5. min
// must not exceed max, or std::clamp is undefined.
float Engine::Thruster::UpdateVelocity(float percent, float dt) {
    requested = max * percent;
    requested_percentage = percent;
    speed = std::clamp(StepToward(speed, requested, rate * dt), min, max);
    return speed;
}

void Engine::set_State(EngineState s) {
    // Listeners hear real changes only, and the new state is already stored when they are called.
    if (s == state) return;
    state = s;
    onEngineStateChanged.Raise(this);
}

float Engine::CapInput(float x) {
    return std::clamp(x, -1.0f, 1.0f);
}

void Engine::SetRequested(float yaw, float pitch, float roll, float strafeRL, float strafeUD,
                          float speedFraction) {
    SetRequested(yaw, pitch, roll);
    SetRequested(strafeRL, strafeUD);
    SetRequested(speedFraction);
}

void Engine::SetRequested(float yaw, float pitch, float roll) {
    requested_yaw = CapInput(yaw);
    requested_pitch = CapInput(pitch);
    requested_roll = CapInput(roll);
    // The two ways of turning exclude each other, and the latest call wins: this drops any degrees
    // left from SetRequestedRotation.
    useRequestedDegrees = false;
}

void Engine::SetRequested(float strafeRL, float strafeUD) {
    requested_strafe_rl = CapInput(strafeRL);
    requested_strafe_ud = CapInput(strafeUD);
}

void Engine::SetRequested(float speedFraction) {
    // The cap holds callers to full speed at most; the cruise factor is written by Step itself.
    requested_speed_percentage = CapInput(speedFraction);
}

void Engine::AddRequested(float yaw, float pitch, float roll) {
    // Adds to what is already requested, and the sum is capped: 0.8 plus 0.5 gives 1. Like any
    // fractional turn, it ends a turn in degrees.
    SetRequested(requested_yaw + yaw, requested_pitch + pitch, requested_roll + roll);
}

void Engine::SetRequestedRotation(float yawDegrees, float pitchDegrees) {
    // The degrees are an amount still to turn, which Step uses up over several frames at the
    // ship's turn rates. They are not capped here.
    useRequestedDegrees = true;
    requested_yaw_degrees = yawDegrees;
    requested_pitch_degrees = pitchDegrees;
    requested_roll = 0;
}

void Engine::ZeroAll(bool includingActualSpeed) {
    speed = 0;
    requested_speed = 0;
    requested_speed_percentage = 0;
    // Without this the rigidbody keeps its motion, which is how a stalled ship goes on drifting.
    // Turn and strafe requests are untouched either way.
    if (includingActualSpeed && rb) rb->set_velocity(Vector3::zero());
}

void Engine::MaxSpeed() {
    // Sets the speed itself as well as the request, so Step has no acceleration left to do. The
    // pilot's desired_speed follows, to agree with it.
    speed = maxForwardSpeed;
    requested_speed = maxForwardSpeed;
    requested_speed_percentage = 1;
    if (PlayerMovement* p = pm.get()) p->desired_speed = 1;
}

bool Engine::CanEnterCruise() const {
    // Measured on the speed reached, not the one requested, so a ship that has just opened the
    // throttle must accelerate first.
    return state == EngineState::Active && speed / maxForwardSpeed > minPercentToEnterCruise;
}

void Engine::ToggleCruise() {
    chargingStartTime = -1;
    // Charging can be called off in the same way as cruise; only the sound differs.
    if (state == EngineState::Charging || state == EngineState::Cruise) {
        PlayOneShot(state == EngineState::Charging ? exitChargingSound : exitCruiseSound);
        set_State(EngineState::Active);
    } else if (CanEnterCruise()) {
        set_State(EngineState::Charging);
        // Step compares this with the game time to decide when the charge is complete.
        chargingStartTime = Time::time;
        PlayOneShot(chargingSound);
    } else {
        PlayCannotCruiseSound();
    }
}

void Engine::EngineStall() {
    PlayOneShot(stallSound);
    set_State(EngineState::Stalled);
    // A second stall starts the wait again, so an earlier restart cannot cut it short.
    CancelInvoke("EngineRestart");
    Invoke("EngineRestart", restartTime);
}

void Engine::EngineRestart() {
    // The stall timer can fire after the ship has died or docked, and a mission can call this at
    // any time. Such a ship keeps its current state.
    if (Health* h = health.get(); h && !h->isAlive()) return;
    if (auto* env = GetComponent<PlayerEnvironment>(); env && env->Environment() == PlayerStartLocation::Dock)
        return;
    PlayOneShot(restartSound);
    set_State(EngineState::Active);
}

void Engine::PlayCannotCruiseSound() {
    PlayOneShot(cannotCruiseSound);
}

void Engine::PlayOneShot(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* source = oneShotAudio.get();
    if (!source) return;
    // All engine sounds share this source, so a new one cuts off the last. A missing clip
    // therefore still silences what was playing.
    source->Stop();
    if (!clip) return;
    source->clip = clip;
    source->Play();
}

void Engine::Awake() {
    // Apart from the transform, these may be missing on a given ship, which is why users of the
    // cached references test them first.
    rb = GetComponent<Rigidbody>();
    health = GetComponent<Health>();
    warpDrive = GetComponent<WarpDrive>();
    hyperDrive = GetComponent<HyperDrive>();
    pm = GetComponent<PlayerMovement>();
    thisTransform = transform();
    effectiveMaxForwardSpeed = maxForwardSpeed;
    // Makes this engine the object the view observes, the counterpart of OnNetSerialize.
    if (auto* view = GetComponent<NetView>()) view->observed = this;
}

void Engine::Start() {
    Config::Init();
}

void Engine::Update() {
    Step(Time::deltaTime);
}

void Engine::Step(float dt) {
    const Health* h = health.get();
    const WarpDrive* wd = warpDrive.get();
    const HyperDrive* hd = hyperDrive.get();
    // Checked before the engine's own state, so death and an active warp or hyper drive stop
    // normal flight even in cruise.
    if ((h && !h->isAlive()) || (wd && wd->state == EngineState::Active) ||
        (hd && hd->state == EngineState::Active)) {
        ZeroAll(true);
        return;
    }
    // Reset on each step, so the higher limit lasts only while the cruise case below sets it.
    effectiveMaxForwardSpeed = maxForwardSpeed;
    switch (state) {
        case EngineState::Offline:
        case EngineState::Jammed:
        case EngineState::Ready:
        case EngineState::None:
            ZeroAll(true);
            return;
        case EngineState::Stalled:
        case EngineState::Docking:
            // A stalled ship drifts and tumbles; a docking one is moved by the docking sequence.
            ZeroAll(false);
            return;
        case EngineState::Charging:
            // Holds full throttle during the charge, overriding the pilot's request. The step that
            // ends the charge still uses this value; the cruise factor applies from the next one.
            requested_speed_percentage = 1;
            if (Time::time > chargingStartTime + chargingTime) {
                set_State(EngineState::Cruise);
                PlayOneShot(enterCruiseSound);
            }
            break;
        case EngineState::Cruise:
            requested_speed_percentage = cruise_speed_percentage;
            effectiveMaxForwardSpeed = maxForwardSpeed * cruise_speed_percentage;
            break;
        case EngineState::Active:
            break;
    }

    // The plain maximum is right here because the fraction already carries the cruise factor. With
    // a maximum of 100 and a factor of 2, cruise requests 200 and its limit is 200 too; using the
    // raised limit would count the factor twice.
    requested_speed = maxForwardSpeed * requested_speed_percentage;
    const float step = speedRate * dt;
    speed = StepToward(speed, requested_speed, step);
    // The second step ends on full speed rather than below it: 103 with a step of 2 becomes 101
    // above, then 100 here.
    if (speed > effectiveMaxForwardSpeed) {
        // Out of cruise: one more step down, so the ship slows at twice the rate to full speed.
        speed = speed > maxForwardSpeed + step ? speed - step : maxForwardSpeed;
    }
    // Applied last, so even a negative request cannot bring the forward speed under the minimum.
    speed = std::max(speed, minForwardSpeed);

    Vector3 local{0, 0, speed};
    // Steering and strafing belong to the Active state; a charging or cruising ship flies straight
    // ahead.
    if (state == EngineState::Active) {
        if (strafe_rl.present) local.x = strafe_rl.UpdateVelocity(requested_strafe_rl, dt);
        if (strafe_ud.present) local.y = strafe_ud.UpdateVelocity(requested_strafe_ud, dt);
        // Rotate(Self) turns about the ship's own axes: yaw about y first, then pitch about the
        // new x, then roll about the new z (the ship's rotation times Euler(pitch, yaw, roll)).
        if (useRequestedDegrees) {
            // With 10 degrees to go, a rate of 60 and dt 0.1, this frame turns 6 and leaves 4 for
            // the next. The subtraction below ends the turn exactly on the requested angle.
            const float yawStep = std::clamp(requested_yaw_degrees, -yawRate * dt, yawRate * dt);
            const float pitchStep = std::clamp(requested_pitch_degrees, -pitchRate * dt, pitchRate * dt);
            if (yawStep != 0 || pitchStep != 0) {
                thisTransform->Rotate(Vector3{pitchStep, yawStep, 0}, Transform::Space::Self);
                requested_yaw_degrees -= yawStep;
                requested_pitch_degrees -= pitchStep;
            }
        } else if (requested_yaw != 0 || requested_pitch != 0 || requested_roll != 0) {
            thisTransform->Rotate(
                Vector3{requested_pitch * pitchRate, requested_yaw * yawRate, requested_roll * rollRate} * dt,
                Transform::Space::Self);
        }
    }
    // Computed after the rotation, so the ship flies along its new heading in the same frame.
    globalVelocity = thisTransform->rotation() * local;
    if (rb && !rb->isKinematic()) {
        rb->set_velocity(globalVelocity);
    } else if (rb) {
        // A kinematic body is not moved by its velocity, so the transform is moved directly.
        thisTransform->Translate(local * dt, Transform::Space::Self);
    }
}

// Weighs a collision and reacts in degrees. One at or under stallImpulse is ignored, a stronger
// one drops the pilot's throttle, and one that also reaches the damage threshold hurts and stalls
// the ship and throws it into a tumble.
void Engine::OnCollisionEnter(const Collision& collision) {
    if (!rb) {
        Log::Warning("Ignoring collision for " + gameObject()->name() + " as it didn't have a rigidbody");
        return;
    }
    GameObject* other = collision.gameObject;
    if (other && other->transform()->root()->gameObject()->CompareTag("Pickup")) return;
    // Something hit without a rigidbody adds no mass, so the ship's own mass alone decides.
    const float mass = rb->mass() + (collision.rigidbody ? collision.rigidbody->mass() : 0.0f);
    const float impulse = collision.relativeVelocity.magnitude() * mass;
    // A stallImpulse of 0 switches collision effects off for this ship.
    if (stallImpulse == 0 || !(impulse > stallImpulse)) return;
    // The logarithm keeps damage moderate over a wide range of impulses: 100000 gives 5, and so 25
    // to 35 points below.
    const float magnitude = std::log10(impulse);
    if (Health* h = health.get(); h && magnitude >= minImpactDamageToInflict) {
        // A whole number from 5 to 7: the integer range excludes its upper bound.
        const int damage = int(magnitude * float(Random::Range(5, 8)));
        const Enemy* e = other ? other->GetComponent<Enemy>() : nullptr;
        // An enemy is credited with its own side and id; anything else counts as Neutral with id
        // 0.
        h->OnDamage(damage, e ? e->team : Team::Neutral, e ? e->netId : 0);
        EngineStall();
        // Set after the stall, because a stalled Step leaves the body's velocity alone; an Active
        // one would overwrite it on the next frame.
        rb->set_velocity(collision.relativeVelocity * 0.5f);
        if (CachedRandom* r = CachedRandom::instance) rb->set_angularVelocity(r->inSpheres.GetNext());
        if (ImpactManager* im = ImpactManager::instance; im && collision.contactCount() > 0) {
            const ContactPoint c = collision.GetContact(0);
            im->OnImpact(surface, other ? other->transform() : nullptr, c.point, c.normal);
        }
    }
    // Also reached when the hit was too weak to do damage or the ship has no Health.
    if (PlayerMovement* p = pm.get()) p->desired_speed = 0;
}

void Engine::OnNetSerialize(NetStream& stream, const NetMessageInfo&) {
    if (stream.isWriting()) {
        // The order here is the format: the reading half must take the same position, rotation and
        // six requests in the same sequence.
        stream.SendNext(thisTransform->position());
        stream.SendNext(thisTransform->rotation());
        for (float v : {requested_yaw, requested_pitch, requested_roll, requested_strafe_rl,
                        requested_strafe_ud, requested_speed_percentage})
            stream.SendNext(v);
        return;
    }
    Vector3 p;
    Quaternion q;
    float r[6] = {};
    // Everything is read and tested before anything is applied, so a refused state leaves the ship
    // untouched. After the first failed read no more are attempted.
    bool ok = stream.ReceiveNext(p) && stream.ReceiveNext(q);
    for (float& v : r) ok = ok && stream.ReceiveNext(v);
    const float qLen = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The length is a divisor below, so a rotation close to zero is refused.
    ok = ok && Finite(p) && std::isfinite(qLen) && qLen > 1e-3f;
    for (float v : r) ok = ok && std::isfinite(v);
    if (!ok) {
        Log::Warning("Engine on '" + gameObject()->name() +
                     "': refused a ship state that was short or not finite");
        return;
    }
    thisTransform->set_position(p);
    // Normalised again, so that a received rotation which is slightly off unit length stays a pure
    // rotation.
    thisTransform->set_rotation(Quaternion{q.x / qLen, q.y / qLen, q.z / qLen, q.w / qLen});
    // Capped as local input would be; the finite check has to come first, since a clamp does not
    // stop NaN.
    requested_yaw = CapInput(r[0]);
    requested_pitch = CapInput(r[1]);
    requested_roll = CapInput(r[2]);
    requested_strafe_rl = CapInput(r[3]);
    requested_strafe_ud = CapInput(r[4]);
    // Cruise asks for more than full speed, so the speed request's range is the cruise factor's.
    const float maxFraction = std::max(1.0f, cruise_speed_percentage);
    requested_speed_percentage = std::clamp(r[5], -1.0f, maxFraction);
    // The message carries turns as fractions, so degrees left on this peer must not take
    // precedence in Step.
    useRequestedDegrees = false;
}
