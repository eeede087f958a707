/*
 * Gives a component its link to its owning object and, through that, to the world that object
 * lives in. Calls that need either one check the pointers first, so a component without an owner
 * gets null, false, an empty tag or no effect. Methods registered by name are kept in the
 * component itself, while routines and delayed calls are handed to the world with this component
 * as their owner.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace plat {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// The static empty string gives the returned reference something lasting to point at when there is
// no owner.
const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyQueued_;
}

void Component::set_enabled(bool enabled) {
    // With canDisable_ false, the call is ignored in both directions. Setting the current value
    // again is ignored too, so the world hears only of real changes.
    if (!canDisable_ || enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject* go = gameObject_;
    // The flag has already changed here. For an object that is uncommitted, outside a world or
    // inactive, only the notice to the world is skipped.
    if (!go || !go->committed_ || !go->world_ || !go->activeInHierarchy()) return;
    if (enabled) {
        go->world_->OnComponentEnabled(this);
    } else {
        go->world_->OnComponentDisabled(this);
    }
}

void Component::RegisterMethod(std::string name, std::function<void()> fn) {
    RegisterMethod(std::move(name), std::function<void(const MessageArg&)>([f = std::move(fn)](const MessageArg&) { f(); }));
}

void Component::RegisterMethod(std::string name, std::function<void(const MessageArg&)> fn) {
    auto method = std::make_shared<const Method>(Method{std::move(name), std::move(fn)});
    // Registering a name again replaces the function in its old slot, so names stay unique and a
    // lookup can stop at its first match.
    for (auto& m : methods_) {
        if (m->name == method->name) {
            m = std::move(method);
            return;
        }
    }
    methods_.push_back(std::move(method));
}

bool Component::HasMethod(std::string_view name) const {
    for (auto& m : methods_) {
        if (m->name == name) return true;
    }
    return false;
}

bool Component::CallMethod(std::string_view name, const MessageArg& arg) {
    for (auto& m : methods_) {
        if (m->name == name) {
            std::shared_ptr<const Method> held = m;  // the method may register others
            World::Guard(this, held->name.c_str(), [&] { held->fn(arg); });
            // True means the name was found and says nothing about how the call went.
            return true;
        }
    }
    return false;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Only the object's activity counts here. A disabled component on an active object can still
    // start a routine.
    if (!gameObject_ || !gameObject_->world_ || !gameObject_->activeInHierarchy()) {
        Log::ErrorFormat("Coroutine couldn't be started because the the game object '{0}' is inactive!",
                         gameObject_ ? gameObject_->name() : std::string("?"));
        return {};
    }
    return gameObject_->world_->routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (gameObject_ && gameObject_->world_) gameObject_->world_->routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (gameObject_ && gameObject_->world_) gameObject_->world_->routines().StopOwner(this);
}

void Component::Invoke(std::string_view method, float delay) {
    // The rate of -1 marks a call that runs once.
    if (gameObject_ && gameObject_->world_) gameObject_->world_->Invoke(this, method, delay, -1);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    if (gameObject_ && gameObject_->world_) gameObject_->world_->Invoke(this, method, delay, rate);
}

void Component::CancelInvoke(std::string_view method) {
    if (gameObject_ && gameObject_->world_) gameObject_->world_->CancelInvoke(this, method);
}

void Component::CancelInvoke() { CancelInvoke(std::string_view()); }

bool Component::IsInvoking(std::string_view method) const {
    return gameObject_ && gameObject_->world_ && gameObject_->world_->IsInvoking(this, method);
}

bool Component::IsInvoking() const { return IsInvoking(std::string_view()); }

}  // namespace plat
