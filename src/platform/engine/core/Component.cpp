/*
 * Passes a component's calls on to its owning object and, through it, to the world that keeps
 * routines, delayed calls and lifecycle hooks. Most calls check for an owner, and those that need
 * the world check for that too, falling back to a default or doing nothing. The typed lookups at
 * the end skip that check, so they need an attached component. Calls by name go through a method
 * table that is looked up on first use and kept.
 */
#include "platform/engine/core/Component.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/MethodTable.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/World.h"

namespace plat {

Component::Component() = default;
Component::~Component() {
    // Normally gone with the destroy hooks; a component freed another way takes its calls along.
    if (invokeHead_ >= 0 && gameObject_ && gameObject_->world()) gameObject_->world()->CancelInvoke(this, {});
}

// An attached component answers with its object's name. A name set before attaching stays in the
// base object and is hidden from then on.
const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : Object::name();
}

void Component::set_name(std::string n) {
    if (gameObject_) {
        gameObject_->set_name(std::move(n));
    } else {
        Object::set_name(std::move(n));
    }
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::tag() const {
    // The result is a reference, so the fallback must outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(std::string_view t) const {
    return gameObject_ && gameObject_->CompareTag(t);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyQueued_;
}

// The new flag is stored before the world is told, so hooks already read it. Setting the current
// value again returns early and reaches no hook. While the object is uncommitted or inactive, just
// the flag changes.
void Component::set_enabled(bool enabled) {
    if (!canDisable_ || enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject* go = gameObject_;
    if (!go || !go->committed() || !go->world() || !go->activeInHierarchy()) return;
    if (enabled) {
        go->world()->OnComponentEnabled(this);
    } else {
        go->world()->OnComponentDisabled(this);
    }
}

const MethodTable& Component::methods() const {
    if (!methods_) methods_ = &MethodsOf(*this);
    return *methods_;
}

const Method* Component::FindMethod(std::string_view name) const {
    return methods().Find(name);
}

// True means the name was found, not that the method ran: a call dropped for unfitting arguments
// also returns true.
bool Component::CallMethod(std::string_view name, CallArgs args) {
    const Method* m = FindMethod(name);
    if (!m) return false;
    if (std::string wrong = m->Mismatch(args); !wrong.empty()) {
        Log::ErrorFormat("{0}.{1}: dropped", methods().typeName, wrong);
        return true;
    }
    World::Guard(this, m->name.c_str(), [&] { m->call(*this, args); });
    return true;
}

void Component::CallAsMessage(const Method& m, CallArgs args) {
    // With one argument sent, a method without parameters runs with none, while a method that has
    // parameters must still pass the check below.
    if (m.params.empty()) args = {};
    if (std::string wrong = m.Mismatch(args); !wrong.empty()) {
        Log::ErrorFormat("{0}.{1}: dropped", methods().typeName, wrong);
        return;
    }
    World::Guard(this, m.name.c_str(), [&] { m.call(*this, args); });
}

// The object must be active, but this component's own enabled flag is not tested, so a disabled
// component can start routines. On refusal the caller gets a default handle and the routine is
// discarded.
RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->world() || !gameObject_->activeInHierarchy()) {
        Log::ErrorFormat("Coroutine couldn't be started because the the game object '{0}' is inactive!",
                         gameObject_ ? gameObject_->name() : std::string("?"));
        return {};
    }
    // Passing this component as owner is what lets StopAllCoroutines stop its routines together.
    return gameObject_->world()->routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (gameObject_ && gameObject_->world()) gameObject_->world()->routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (gameObject_ && gameObject_->world()) gameObject_->world()->routines().StopOwner(this);
}

// A one-time call goes to the same world function as a repeating one, with -1 in place of the
// rate. InvokeRepeating with a rate of -1 is therefore the same as this call.
void Component::Invoke(std::string_view method, float delay) {
    if (gameObject_ && gameObject_->world()) gameObject_->world()->Invoke(this, method, delay, -1);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    if (gameObject_ && gameObject_->world()) gameObject_->world()->Invoke(this, method, delay, rate);
}

void Component::CancelInvoke(std::string_view method) {
    if (gameObject_ && gameObject_->world()) gameObject_->world()->CancelInvoke(this, method);
}

void Component::CancelInvoke() {
    CancelInvoke(std::string_view());
}

bool Component::IsInvoking(std::string_view method) const {
    return gameObject_ && gameObject_->world() && gameObject_->world()->IsInvoking(this, method);
}

bool Component::IsInvoking() const {
    return IsInvoking(std::string_view());
}

Component* Component::FindOnObject(Match match) const {
    return gameObject_->FindComponent(match);
}

Component* Component::FindInChildren(Match match, bool includeInactive) const {
    return gameObject_->FindInChildren(match, includeInactive);
}

Component* Component::FindInParent(Match match, bool includeInactive) const {
    return gameObject_->FindInParent(match, includeInactive);
}

// Matches are appended to the list, which is not cleared first. Components queued for destruction
// are left out.
void Component::CollectOnObject(Match match, std::vector<Component*>& out) const {
    for (auto& c : gameObject_->components_) {
        if (!c->destroyQueued_ && match(c.get())) out.push_back(c.get());
    }
}

void Component::CollectInChildren(Match match, bool includeInactive, std::vector<Component*>& out) const {
    gameObject_->CollectInChildren(match, includeInactive, out);
}

}  // namespace plat
