/*
 * Runs a controller's state machines on a game object, layer by layer, and poses the objects below
 * it from the states' curves. Step advances each layer through StepLayer, which serves Play
 * requests, moves time on, fires events, and starts or finishes transitions; ApplyPose then writes
 * the result. Parameters set from outside are read when transitions are judged. Hooks and event
 * receivers can call back into the animator during a step, so stepping_ and resetPending_ put off
 * changes that would pull the layers away from under it.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/animation/AnimatorSystem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/World.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {

// These values also index the hook names in Call, so the two orders must agree.
enum { kEnter = 0, kUpdate = 1, kExit = 2 };

// Whether the window (from, to] -- or [from, to] -- holds `at` or, when periodic, at + k for k >= 0.
bool Crosses(double at, double from, double to, bool includeStart, bool periodic) {
    if (!periodic) return (includeStart ? from <= at : from < at) && at <= to;
    // Picks the first pass at or after the window's start. For at 0.25 and the window 1.9 to 2.3,
    // k is 2 and the hit is 2.25, inside the window.
    double k = std::ceil(from - at);
    if (k < 0) k = 0;
    double hit = at + k;
    // A hit exactly on an open start belonged to the previous window, which included its end; the
    // next candidate is one pass later.
    if (!includeStart && hit <= from) hit += 1;
    return hit <= to;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() {
    // registered_ is cleared by OnDisable, so the system is asked to remove this animator only if
    // that has not happened yet.
    if (registered_ && gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<AnimatorSystem>()) sys->Remove(this);
    }
}

void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
    // A running step holds references into the controller, the layers and the behaviour lists, all
    // of which are replaced below.
    if (stepping_) {
        Log::Error("Animator '" + (gameObject_ ? gameObject_->name() : std::string()) +
                   "': the controller cannot change while its states are being run");
        return;
    }
    controller_ = std::move(controller);
    targets_.clear();
    // The curve targets belong to the old controller; the next Pose looks the new ones up.
    bound_ = false;
    behaviours_.clear();
    layerBase_.clear();
    if (controller_) {
        for (auto& layer : controller_->layers) {
            // behaviours_ is one flat list over all layers. With layers of 3 and 2 states the
            // bases are 0 and 3, so state 1 of layer 1 is entry 4.
            layerBase_.push_back(behaviours_.size());
            for (auto& s : layer.states) {
                // A state without behaviours still gets its empty list, or the indices of the
                // states after it would shift.
                auto& list = behaviours_.emplace_back();
                for (auto& name : s.behaviours) {
                    if (auto b = StateBehaviourRegistry::Create(name)) list.push_back(std::move(b));
                }
            }
        }
    }
    Reset();
}

void Animator::Reset() {
    // Back to default parameters and freshly made layers, without running exit hooks. The
    // behaviour objects and curve targets are kept, so whatever a behaviour stores in itself
    // outlives a reset.
    values_.clear();
    layers_.clear();
    resetPending_ = false;
    if (!controller_) return;
    // Kept in the controller's order: a parameter's index there is also its index in values_.
    for (auto& p : controller_->parameters)
        values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.resize(controller_->layers.size());
}

void Animator::OnEnable() {
    if (!gameObject_ || !gameObject_->world()) return;
    gameObject_->world()->System<AnimatorSystem>().Add(this);
    registered_ = true;
}

// May be called from a hook or event in the middle of a step. StepLayer then still holds a
// reference into layers_, so the reset is left for Step to do once the layers have unwound.
void Animator::OnDisable() {
    if (registered_ && gameObject_ && gameObject_->world()) {
        if (auto* sys = gameObject_->world()->FindSystem<AnimatorSystem>()) sys->Remove(this);
    }
    registered_ = false;
    // A disabled animator starts over when enabled again, so pooled objects come back fresh.
    if (stepping_)
        resetPending_ = true;
    else
        Reset();
}

// ---------------------------------------------------------------- parameters

void Animator::Report(std::string_view what, std::string_view name) const {
    // Each name is reported once per animator, whatever it was asked for as, so a wrong name used
    // every frame does not flood the log.
    for (auto& r : reported_) {
        if (r == name) return;
    }
    reported_.emplace_back(name);
    Log::Warning("Animator '" + (gameObject_ ? gameObject_->name() : std::string()) +
                 "': " + std::string(what) + " '" + std::string(name) + "' does not exist");
}

int Animator::Param(std::string_view name, AnimatorParameterType type, const char* op) const {
    // Without a controller the call is quietly ignored. A parameter that exists with another type
    // is treated, and reported, like a missing one.
    if (!controller_) return -1;
    int i = controller_->FindParameter(name);
    if (i >= 0 && controller_->parameters[size_t(i)].type == type) return i;
    Report(op, name);
    return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, AnimatorParameterType::Float, "float parameter"); i >= 0)
        values_[size_t(i)].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Param(name, AnimatorParameterType::Int, "int parameter"); i >= 0)
        values_[size_t(i)].i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, AnimatorParameterType::Bool, "bool parameter"); i >= 0)
        values_[size_t(i)].b = value;
}
void Animator::SetTrigger(std::string_view name) {
    // A trigger shares the bool's storage and stays set until a transition that tests it is taken,
    // ResetTrigger clears it, or the animator resets.
    if (int i = Param(name, AnimatorParameterType::Trigger, "trigger"); i >= 0) values_[size_t(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger, "trigger"); i >= 0) values_[size_t(i)].b = false;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Float, "float parameter");
    return i >= 0 ? values_[size_t(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Int, "int parameter");
    return i >= 0 ? values_[size_t(i)].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    // Unlike SetBool, reading accepts triggers as well, so this does not go through Param, which
    // matches a single type.
    if (controller_) {
        int i = controller_->FindParameter(name);
        if (i >= 0 && (controller_->parameters[size_t(i)].type == AnimatorParameterType::Bool ||
                       controller_->parameters[size_t(i)].type == AnimatorParameterType::Trigger)) {
            return values_[size_t(i)].b;
        }
    }
    Report("bool parameter", name);
    return false;
}
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- states

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // Records the request for the next StepLayer, which runs the exit and enter hooks. A second
    // call for the same layer before that step replaces the first.
    if (!controller_) return;
    const auto& ls = controller_->layers;
    int li = -1, si = -1;
    if (layer >= 0) {
        if (size_t(layer) < ls.size()) {
            li = layer;
            si = ls[size_t(layer)].FindState(stateName);
        }
    } else {
        // A negative layer means the first layer that has a state of this name; the loop stops
        // with li still on that layer.
        for (size_t i = 0; i < ls.size() && si < 0; ++i) {
            li = int(i);
            si = ls[i].FindState(stateName);
        }
    }
    if (si < 0) {
        Report("state", stateName);
        return;
    }
    Layer& L = layers_[size_t(li)];
    L.playRequested = true;
    L.playState = si;
    // Negative infinity stands for no particular time: StepLayer lets the state run on if it is
    // already current and otherwise enters it at 0. NaN and positive infinity become 0.
    L.playTime = std::isfinite(normalizedTime) || normalizedTime == -std::numeric_limits<float>::infinity()
                     ? normalizedTime
                     : 0.0f;
    // A jump shows at once, before the step that enters the state.
    if (std::isfinite(L.playTime)) Pose(ls[size_t(li)].states[size_t(si)], L.playTime, 1);
}

// ---------------------------------------------------------------- poses

namespace {
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Where on its curves a state is: held at the end when it does not loop, each pass when it does
// (a whole pass ended shows its last key, not its first).
float PoseTime(double t, bool loop) {
    // Written as a negated test so that NaN also lands on the first key.
    if (!(t > 0)) return 0;
    if (!loop) return t >= 1 ? 1.0f : float(t);
    // A looping time of 2.25 shows 0.25 of the curve; exactly 2 has a fraction of 0 and shows 1,
    // the end of the pass just finished.
    const double f = t - std::floor(t);
    return f == 0 ? 1.0f : float(f);
}
}  // namespace

void Animator::Bind() {
    targets_.clear();
    if (!controller_ || !gameObject_) return;
    // Set even if some paths are not found, so their errors are logged once per binding rather
    // than at every pose.
    bound_ = true;
    for (const CurveTarget& c : controller_->curveTargets) {
        Transform* t = gameObject_->transform()->Find(c.path);
        if (!t)
            Log::Error("Animator '" + gameObject_->name() + "': no object '" + c.path +
                       "' below it for a curve of '" + controller_->name + "'");
        // A missing object still takes its place as null, because curves refer to their targets by
        // index.
        targets_.emplace_back(t);
    }
}

// A weight below 1 blends from what the transform holds now towards the sampled value, so whatever
// is to be blended from must be posed first.
void Animator::Pose(const AnimatorStateData& s, double time, float weight) {
    if (s.curves.empty()) return;
    if (!bound_) Bind();
    if (targets_.empty()) return;
    const float at = PoseTime(time, s.loop);
    for (const TransformCurve& c : s.curves) {
        Transform* t = targets_[size_t(c.binding)].get();
        if (!t) continue;
        const Vector3 v = c.Sample(at);
        // Unchanged values are not written, so a held pose leaves cached world poses valid.
        switch (c.property) {
            case AnimatedProperty::LocalPosition: {
                const Vector3 p = weight >= 1 ? v : Vector3::Lerp(t->localPosition(), v, weight);
                if (!Same(p, t->localPosition())) t->set_localPosition(p);
                break;
            }
            case AnimatedProperty::LocalEulerAngles: {
                // Blended as rotations rather than as angles, so a turn takes the path between the
                // two orientations and does not depend on how the angles were written.
                const Quaternion q = weight >= 1 ? Quaternion::Euler(v)
                                                 : Quaternion::Slerp(t->localRotation(), Quaternion::Euler(v), weight);
                const Quaternion old = t->localRotation();
                if (q.x != old.x || q.y != old.y || q.z != old.z || q.w != old.w) t->set_localRotation(q);
                break;
            }
            case AnimatedProperty::LocalScale: {
                const Vector3 k = weight >= 1 ? v : Vector3::Lerp(t->localScale(), v, weight);
                if (!Same(k, t->localScale())) t->set_localScale(k);
                break;
            }
        }
    }
}

void Animator::ApplyPose(int li) {
    const Layer& L = layers_[size_t(li)];
    if (L.state < 0) return;
    const auto& states = controller_->layers[size_t(li)].states;
    // The current state goes down at full weight first, and the incoming one is blended over it.
    // At 0.1 s into a 0.4 s fade the weight is 0.25, a quarter of the way to the new pose.
    Pose(states[size_t(L.state)], L.time, 1);
    if (L.next >= 0) {
        const float w = L.fadeDuration > 0 ? std::min(1.0f, L.fadeElapsed / L.fadeDuration) : 1.0f;
        Pose(states[size_t(L.next)], L.nextTime, w);
    }
}

// Gives an empty info for a layer or state out of range. The state pointer leads into the
// controller's own data, so it is good only while that controller lives.
AnimatorStateInfo Animator::Info(int li, int state, double time) const {
    AnimatorStateInfo info;
    if (!controller_ || li < 0 || size_t(li) >= controller_->layers.size()) return info;
    const auto& layer = controller_->layers[size_t(li)];
    if (state < 0 || size_t(state) >= layer.states.size()) return info;
    const AnimatorStateData& s = layer.states[size_t(state)];
    info.state = &s;
    info.normalizedTime = float(time);
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!controller_ || layer < 0 || size_t(layer) >= layers_.size()) return {};
    const Layer& L = layers_[size_t(layer)];
    // Before the first step no state has been entered; the default state, which that step enters
    // unless Play asks for another, is reported at time 0.
    if (L.state < 0) return Info(layer, controller_->layers[size_t(layer)].defaultState, 0);
    return Info(layer, L.state, L.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!controller_ || layer < 0 || size_t(layer) >= layers_.size()) return {};
    const Layer& L = layers_[size_t(layer)];
    return L.next >= 0 ? Info(layer, L.next, L.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && size_t(layer) < layers_.size() && layers_[size_t(layer)].next >= 0;
}

// ---------------------------------------------------------------- stepping

void Animator::Call(int li, int state, double time, int which) {
    auto& list = behaviours_[layerBase_[size_t(li)] + size_t(state)];
    if (list.empty()) return;
    // Taken once, so the behaviours of a state see the same time even if one of them changes the
    // animator.
    const AnimatorStateInfo info = Info(li, state, time);
    static const char* const hooks[] = {"OnStateEnter", "OnStateUpdate", "OnStateExit"};
    for (auto& b : list) {
        StateMachineBehaviour* beh = b.get();
        World::Guard(this, hooks[which], [&] {
            switch (which) {
                case kEnter:
                    beh->OnStateEnter(*this, info, li);
                    break;
                case kUpdate:
                    beh->OnStateUpdate(*this, info, li);
                    break;
                default:
                    beh->OnStateExit(*this, info, li);
                    break;
            }
        });
        // A hook may have disabled the animator; the remaining behaviours are then skipped, and
        // callers make the same check before going on.
        if (Halted()) return;
    }
}

void Animator::Enter(int li, int state, double time) {
    Layer& L = layers_[size_t(li)];
    // The layer is updated before the hook runs, so a hook that asks for the current state gets
    // the new one.
    L.state = state;
    L.time = time;
    // Makes the first event window include its start; otherwise an event placed exactly at the
    // entry time would be missed.
    L.windowFromStart = true;
    L.enteredThisStep = true;
    Call(li, state, time, kEnter);
}

void Animator::FireEvents(int li, int state, double from, double to, bool includeStart) {
    const AnimatorStateData& s = controller_->layers[size_t(li)].states[size_t(state)];
    // Events fire in their stored order and at most once per window, even when a long step covers
    // several passes of a loop.
    for (const AnimationEventData& e : s.events) {
        if (!Crosses(e.time, from, to, includeStart, s.loop)) continue;
        GameObject* go = gameObject_;
        bool heard = false;
        // Looked up before sending so that an event nobody handles is logged; the events after it
        // still fire.
        for (auto& c : go->components()) heard = heard || c->HasMethod(e.function);
        if (!heard) {
            Log::Error("Animation event '" + e.function + "' of state '" + s.name + "' on '" + go->name() +
                       "' has no receiver");
            continue;
        }
        go->SendMessage(e.function, e.arg);
        if (Halted()) return;
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // The conditions must hold together. An empty list holds at once, which leaves a transition to
    // its exit time alone.
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[size_t(c.parameter)];
        const bool isInt = controller_->parameters[size_t(c.parameter)].type == AnimatorParameterType::Int;
        const double x = isInt ? double(v.i) : double(v.f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::Greater:
                ok = x > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = x < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // An int parameter is tested for equality as an int, with the threshold converted,
                // so 2 matches a threshold of 2.0.
                ok = isInt ? v.i == int(c.threshold) : v.f == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = isInt ? v.i != int(c.threshold) : v.f != c.threshold;
                break;
            case AnimatorConditionMode::If:
                // Covers bools and triggers alike, as both keep their value in b.
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    // The values are shared by the layers, so a trigger used up by one layer is no longer set when
    // a later layer is stepped.
    for (const AnimatorCondition& c : t.conditions) {
        if (controller_->parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
            values_[size_t(c.parameter)].b = false;
    }
}

const AnimatorTransition* Animator::FindTransition(int li, double from, double to, bool includeStart) const {
    const AnimatorLayerData& layer = controller_->layers[size_t(li)];
    const int current = layers_[size_t(li)].state;
    // Transitions from any state come before the current state's own, and the first match in
    // stored order wins. Their exit time is not looked at.
    for (const AnimatorTransition& t : layer.anyState) {
        // Without this, a condition that stays true would enter the same state again at every
        // step.
        if (t.destination == current && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) return &t;
    }
    const AnimatorStateData& s = layer.states[size_t(current)];
    for (const AnimatorTransition& t : s.transitions) {
        // With exit time 0.75 on a loop, a step from 1.7 to 1.8 qualifies at 1.75; if the
        // conditions fail then, the next chance is at 2.75. With exit time 1, a condition that
        // comes true at 3.2 is acted on at once.
        if (t.hasExitTime) {
            // Below 1 on a looping state the exit time comes round every pass; otherwise, once reached, it
            // stays reached.
            bool reached = (s.loop && t.exitTime < 1) ? Crosses(t.exitTime, from, to, includeStart, true)
                                                      : to >= t.exitTime;
            if (!reached) continue;
        }
        if (ConditionsHold(t)) return &t;
    }
    return nullptr;
}

void Animator::Begin(int li, const AnimatorTransition& t) {
    // Done before the hooks run, so a trigger set again by one of them is kept for a later
    // transition.
    ConsumeTriggers(t);
    Layer& L = layers_[size_t(li)];
    // A transition without duration, or back into the same state, switches at once: exit, then
    // enter, with no fade.
    if (t.duration <= 0 || t.destination == L.state) {
        Call(li, L.state, L.time, kExit);
        if (Halted()) return;
        Enter(li, t.destination, t.offset);
        return;
    }
    // In a fade the old state stays current until the end. The new one gets its enter hook now,
    // while the old one's exit hook waits for StepLayer to finish the fade.
    L.next = t.destination;
    L.nextTime = t.offset;
    L.nextWindowFromStart = true;
    L.fadeElapsed = 0;
    L.fadeDuration = t.duration;
    Call(li, L.next, L.nextTime, kEnter);
}

void Animator::StepLayer(int li, float dt) {
    const AnimatorLayerData& data = controller_->layers[size_t(li)];
    Layer& L = layers_[size_t(li)];
    L.enteredThisStep = false;

    if (L.playRequested) {
        L.playRequested = false;
        // Playing the current state without a given time, outside a fade, leaves it running
        // undisturbed.
        const bool keep = L.playState == L.state && std::isinf(L.playTime) && L.next < 0;
        if (!keep) {
            // Play cuts a fade short: the incoming state exits first, then the current one, and
            // only then is the requested state entered.
            if (L.next >= 0) {
                int n = L.next;
                // Cleared before the hook, so the layer no longer counts as in transition while
                // the state exits.
                L.next = -1;
                Call(li, n, L.nextTime, kExit);
                if (Halted()) return;
            }
            if (L.state >= 0) {
                Call(li, L.state, L.time, kExit);
                if (Halted()) return;
            }
            Enter(li, L.playState, std::isinf(L.playTime) ? 0.0 : double(L.playTime));
            if (Halted()) return;
        }
    }
    // The first step enters the default state and goes on to advance it by dt as well.
    if (L.state < 0) {
        Enter(li, data.defaultState, 0);
        if (Halted()) return;
    }

    auto rateOf = [&](int state) {
        const AnimatorStateData& s = data.states[size_t(state)];
        // Time is counted in passes of the state, not seconds. A 2 s state at speed 1.5 moves 0.75
        // passes per second, so a dt of 0.1 adds 0.075. The length must not be 0.
        return double(speed) * double(s.speed) / double(s.length);
    };
    const double from = L.time;
    L.time += double(dt) * rateOf(L.state);
    // Only the first window after entry includes its start. The copy is kept because
    // FindTransition below must judge the same window as the events.
    const bool fromStart = L.windowFromStart;
    L.windowFromStart = false;
    FireEvents(li, L.state, from, L.time, fromStart);
    if (Halted()) return;

    // During a fade both states advance and fire events, and no transition is looked for, so only
    // Play can interrupt it.
    if (L.next >= 0) {
        const double nfrom = L.nextTime;
        L.nextTime += double(dt) * rateOf(L.next);
        const bool nStart = L.nextWindowFromStart;
        L.nextWindowFromStart = false;
        FireEvents(li, L.next, nfrom, L.nextTime, nStart);
        if (Halted()) return;
        L.fadeElapsed += dt;
        if (L.fadeElapsed >= L.fadeDuration) {
            const int n = L.next;
            const double nt = L.nextTime;
            L.next = -1;
            Call(li, L.state, L.time, kExit);  // the source still reports itself while it exits
            if (Halted()) return;
            // The new state takes over with the time it has reached. Enter is not called, because
            // its enter hook already ran when the fade began.
            L.state = n;
            L.time = nt;
        } else {
            Call(li, L.state, L.time, kUpdate);
            if (Halted()) return;
            Call(li, L.next, L.nextTime, kUpdate);
        }
        return;
    }

    // Judged after time has moved and events have fired, so a parameter set by an event receiver
    // can cause a transition in the same step.
    if (const AnimatorTransition* t = FindTransition(li, from, L.time, fromStart)) {
        Begin(li, *t);
    } else if (!L.enteredThisStep) {
        // A state entered earlier in this step gets its first update hook on the next one.
        Call(li, L.state, L.time, kUpdate);
    }
}

void Animator::Step(float dt) {
    if (!controller_ || !isActiveAndEnabled()) return;
    // While set, set_controller refuses and OnDisable only asks for a reset, so references held by
    // StepLayer stay valid.
    stepping_ = true;
    // Later layers pose over earlier ones.
    for (size_t li = 0; li < layers_.size() && !resetPending_; ++li) {
        StepLayer(int(li), dt);
        // Posed after the hooks, so the pose reflects the state the layer ended up in. A pending
        // reset means the layer's data is about to be thrown away.
        if (!resetPending_) ApplyPose(int(li));
    }
    stepping_ = false;
    // The reset that OnDisable put off, done now that no layer is being stepped.
    if (resetPending_) Reset();
}

void Animator::Register(TypeRegistry& types) {
    plat::Register<Animator>(types, [](TypeBuilder<Animator>& t) {
        t.Custom("controller", [](Animator& a, const Json& j, LoadContext& ctx) {
            // A null controller is accepted and leaves the animator without one; a value of any
            // other kind than a string is refused.
            if (j.is_null()) return true;
            if (!j.is_string()) return false;
            std::vector<std::string> errors;
            std::shared_ptr<const AnimatorController> c;
            try {
                c = AnimatorController::Load(j.get<std::string>(), errors);
            } catch (const std::exception& e) {
                // Whatever goes wrong with the asset is this scene's load error.
                errors.push_back("animator '" + j.get<std::string>() + "': " + e.what());
            }
            for (auto& e : errors) ctx.Error(e);
            // After an exception this is null and the animator simply has no controller, a case
            // its methods check for.
            a.set_controller(std::move(c));
            // Once the object is whole: every event needs a receiver on it, every curve its object.
            ctx.Defer([&a, &ctx, path = ctx.objectPath()] {
                // These checks find at load what Bind and FireEvents would otherwise log only once
                // a curve or event is first used. With no controller there is nothing to check.
                if (!a.controller() || !a.gameObject()) return;
                for (const CurveTarget& c : a.controller()->curveTargets)
                    if (!a.gameObject()->transform()->Find(c.path))
                        ctx.Error("animator at '" + path + "': curve path '" + c.path + "' names no object below it");
                for (auto& layer : a.controller()->layers) {
                    for (auto& state : layer.states) {
                        for (auto& ev : state.events) {
                            bool heard = false;
                            for (auto& comp : a.gameObject()->components())
                                heard = heard || comp->HasMethod(ev.function);
                            if (!heard)
                                ctx.Error("animator at '" + path + "': event '" + ev.function +
                                          "' of state '" + state.name + "' has no receiver on the object");
                        }
                    }
                }
            });
            return true;
        });
        t.Field("speed", &Animator::speed);
    });
}

}  // namespace plat
