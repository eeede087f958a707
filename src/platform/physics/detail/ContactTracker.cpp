/*
 * Compares the pairs of objects touching after a step with those of the step before, and tells
 * both sides what began, went on or ended. Update gathers and sorts the manifolds, AddGroup merges
 * them with the sorted live_ list into next_ and a queue of events, and only after the two lists
 * are swapped does Deliver run the callbacks. Callbacks may remove objects, which reaches Forget
 * and edits live_ in the middle of the queue, so Deliver looks each entering or staying pair up
 * again before it speaks.
 */
#include "platform/physics/detail/ContactTracker.h"

#include <algorithm>
#include <functional>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsScene.h"

namespace plat::phys {
namespace {

// Orders pairs by first, then second pointer. std::less gives a total order even for pointers into
// unrelated allocations, which the built-in < does not promise.
bool Less(const SimObject* a0, const SimObject* b0, const SimObject* a1, const SimObject* b1) {
    std::less<const SimObject*> lt;
    return lt(a0, a1) || (a0 == a1 && lt(b0, b1));
}

bool IsTrigger(const SimObject* s) {
    return s->kind == SimObject::Kind::Collider && static_cast<const ColliderSim*>(s)->trigger;
}

// A body's contact can belong to any of its children, so the part and index that Bullet reports
// pick one; the result is null when the body has no children.
Collider* ColliderAt(const SimObject* s, int partId, int index) {
    if (s->kind == SimObject::Kind::Collider) return static_cast<const ColliderSim*>(s)->collider;
    const ColliderSim* cs = PhysicsScene::ChildOf(static_cast<const BodySim*>(s), partId, index);
    return cs ? cs->collider : nullptr;
}

// A collider with an object of its own, such as a trigger on a body, still answers with the body
// it belongs to, as long as that body is live.
Rigidbody* BodyAt(const SimObject* s) {
    if (s->kind == SimObject::Kind::Body) return static_cast<const BodySim*>(s)->rb;
    const BodySim* b = LiveBody(static_cast<const ColliderSim*>(s));
    return b ? b->rb : nullptr;
}

}  // namespace

ContactTracker::ContactTracker(PhysicsScene& scene) : scene_(scene) {
    live_.reserve(128);
    next_.reserve(128);
    gathered_.reserve(256);
    events_.reserve(128);
    contacts_.reserve(512);
    flipped_.reserve(64);
}

// Binary search, so live_ must stay sorted and a must be the lower pointer. The 0 is a dummy key
// that the comparison ignores. The result points into live_ and is valid only until that list
// changes.
ContactTracker::Pair* ContactTracker::Find(const SimObject* a, const SimObject* b) {
    auto it = std::lower_bound(live_.begin(), live_.end(), 0, [a, b](const Pair& p, int) {
        return Less(p.a.sim, p.b.sim, a, b);
    });
    if (it == live_.end() || it->a.sim != a || it->b.sim != b) return nullptr;
    return &*it;
}

void ContactTracker::Update(btDispatcher& dispatcher) {
    gathered_.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        SimObject* s0 = SimOf(m->getBody0());
        SimObject* s1 = SimOf(m->getBody1());
        if (!s0 || !s1 || s0 == s1 || s0->dead || s1->dead) continue;
        // Bullet may report the two bodies in either order; putting the lower pointer first gives
        // one key per pair, so the same pair is recognized from step to step.
        if (std::less<const SimObject*>()(s1, s0)) std::swap(s0, s1);
        gathered_.push_back(Gathered{s0, s1, m});
    }
    std::sort(gathered_.begin(), gathered_.end(),
              [](const Gathered& x, const Gathered& y) { return Less(x.a, x.b, y.a, y.b); });

    next_.clear();
    events_.clear();
    contacts_.clear();
    // Cursor into live_ that AddGroup moves forward. With live_ holding P1 and P3 and this step
    // giving P2 and P3, P1 exits, P2 enters and P3 stays.
    size_t live = 0;
    for (size_t g = 0; g < gathered_.size();) {
        size_t e = g + 1;
        while (e < gathered_.size() && gathered_[e].a == gathered_[g].a && gathered_[e].b == gathered_[g].b) ++e;
        AddGroup(g, e, live);
        g = e;
    }
    // Pairs left behind the last group were not found in this step, so they end here.
    for (; live < live_.size(); ++live) {
        if (live_[live].entered) events_.push_back(Event{Phase::Exit, live_[live], {}, {}, 0, 0});
    }
    // The swap comes before delivery, so that Find and Forget work on this step's pairs while
    // callbacks run.
    live_.swap(next_);

    // While this count is above zero Sync does not free removed objects, so the raw pointers held
    // in the events stay readable.
    ++scene_.delivering;
    for (size_t i = 0; i < events_.size(); ++i) Deliver(events_[i]);
    --scene_.delivering;
}

// Takes the manifolds g0 up to, not including, g1, which all belong to one pair, and adds at most
// one entry to next_. Groups must come in sorted order, since the cursor never moves back.
void ContactTracker::AddGroup(size_t g0, size_t g1, size_t& live) {
    SimObject* a = gathered_[g0].a;
    SimObject* b = gathered_[g0].b;
    while (live < live_.size() && Less(live_[live].a.sim, live_[live].b.sim, a, b)) {
        if (live_[live].entered) events_.push_back(Event{Phase::Exit, live_[live], {}, {}, 0, 0});
        ++live;
    }
    const bool existed = live < live_.size() && live_[live].a.sim == a && live_[live].b.sim == b;
    const bool trigger = IsTrigger(a) || IsTrigger(b);
    const uint32_t first = uint32_t(contacts_.size());
    Vector3 impulse;
    // Solid pairs count as touching with any contact point, as Update has skipped empty manifolds.
    // A trigger pair has to prove an overlap below.
    bool touching = !trigger;
    Collider* ca = nullptr;
    Collider* cb = nullptr;
    for (size_t g = g0; g < g1; ++g) {
        const btPersistentManifold* m = gathered_[g].m;
        const bool aIs0 = SimOf(m->getBody0()) == a;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            Collider* pa = aIs0 ? ColliderAt(a, p.m_partId0, p.m_index0) : ColliderAt(a, p.m_partId1, p.m_index1);
            Collider* pb = aIs0 ? ColliderAt(b, p.m_partId1, p.m_index1) : ColliderAt(b, p.m_partId0, p.m_index0);
            // The first collider found on each side stands for the pair, while each contact point
            // keeps its own two colliders.
            if (!ca) ca = pa;
            if (!cb) cb = pb;
            if (trigger) {
                // Bullet keeps points a little before touch; a trigger wants real overlap.
                if (p.getDistance() <= 0) touching = true;
                continue;
            }
            // Bullet's normal points from b's surface toward a when a is body 0.
            const btVector3 normal = aIs0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            ContactPoint cp;
            // Halfway between the two surface points, so the place does not depend on which side
            // is asked.
            cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            cp.normal = FromBt(normal);
            cp.separation = p.getDistance();
            // Only the push along the normal is counted, seen as acting on a; friction is not part
            // of it.
            cp.impulse = FromBt(normal * p.getAppliedImpulse());
            cp.thisCollider = pa;
            cp.otherCollider = pb;
            impulse += cp.impulse;
            contacts_.push_back(cp);
        }
    }
    // A trigger that is near but not overlapping counts as apart. The cursor must step past its
    // old entry, or the next group or the final loop would send a second exit.
    if (!touching || !ca || !cb) {
        contacts_.resize(first);
        if (existed) {
            if (live_[live].entered) events_.push_back(Event{Phase::Exit, live_[live], {}, {}, 0, 0});
            ++live;
        }
        return;
    }
    Pair pair;
    pair.a = Side{a, Ref<Collider>(ca), Ref<Rigidbody>(BodyAt(a))};
    pair.b = Side{b, Ref<Collider>(cb), Ref<Rigidbody>(BodyAt(b))};
    pair.trigger = trigger;
    // Carries the mark over, so a pair whose enter was not delivered gets neither stay nor exit.
    pair.entered = existed && live_[live].entered;
    if (existed) ++live;
    next_.push_back(pair);
    // The solver has already changed the velocities by now, so the ones saved before the step are
    // used.
    const Vector3 relVel = FromBt(scene_.PreVelocity(b) - scene_.PreVelocity(a));
    events_.push_back(Event{existed ? Phase::Stay : Phase::Enter, pair, relVel, impulse, first,
                            uint32_t(contacts_.size()) - first});
}

void ContactTracker::Deliver(const Event& e) {
    const Pair& pr = e.pair;
    if (e.phase != Phase::Exit) {
        if (pr.a.sim->dead || pr.b.sim->dead) return;
        Pair* live = Find(pr.a.sim, pr.b.sim);
        if (!live) return;  // ended by a callback before its turn
        if (e.phase == Phase::Enter) {
            if (live->entered) return;
            // Set before the callbacks run, so that an object removed from inside its own enter
            // callback still gets the matching exit from Forget.
            live->entered = true;
        } else if (!live->entered) {
            return;
        }
    }
    const std::span<const ContactPoint> mine(contacts_.data() + e.first, e.count);
    DeliverSide(e.phase, pr.trigger, pr.a, pr.b, e.relVelA, e.impulseA, mine);
    flipped_.clear();
    for (const ContactPoint& cp : mine) {
        // The other side sees the same points with normal and impulse reversed and the colliders
        // exchanged.
        flipped_.push_back(ContactPoint{cp.point, -cp.normal, cp.separation, -cp.impulse, cp.otherCollider, cp.thisCollider});
    }
    DeliverSide(e.phase, pr.trigger, pr.b, pr.a, -e.relVelA, -e.impulseA, flipped_);
}

void ContactTracker::DeliverSide(Phase phase, bool trigger, const Side& self, const Side& other, const Vector3& relVel,
                                 const Vector3& impulse, std::span<const ContactPoint> contacts) {
    Collider* otherCollider = other.collider.get();
    // Either side's callbacks may have destroyed the other's collider; without one there is
    // nothing to report.
    if (!otherCollider) return;
    Rigidbody* otherBody = other.body.get();
    Collision c;
    c.collider = otherCollider;
    c.rigidbody = otherBody;
    c.gameObject = otherBody ? otherBody->gameObject() : otherCollider->gameObject();
    c.transform = c.gameObject->transform();
    c.relativeVelocity = relVel;
    c.impulse = impulse;
    c.contacts = contacts;
    // The collider's object hears it, and so does its body's object when that is another one.
    Collider* mine = self.collider.get();
    Rigidbody* myBody = self.body.get();
    GameObject* colliderObject = mine ? mine->gameObject() : nullptr;
    // Held by Ref because the first Call can destroy the body's object before its own turn.
    Ref<GameObject> bodyObject(myBody ? myBody->gameObject() : nullptr);
    Call(colliderObject, phase, trigger, other, c);
    if (bodyObject && bodyObject.get() != colliderObject) Call(bodyObject.get(), phase, trigger, other, c);
}

void ContactTracker::Call(GameObject* go, Phase phase, bool trigger, const Side& other, const Collision& c) {
    if (!go) return;
    Ref<GameObject> self(go);
    // Disabled components hear it too, so a handler can switch its component back on.
    for (size_t i = 0; i < go->components().size(); ++i) {
        // Asked again before each component, since the previous handler may have destroyed or
        // deactivated this object or removed the other collider. The size is also read afresh, as
        // handlers can add or remove components.
        if (!self || !go->activeInHierarchy() || !other.collider) return;
        Component* comp = go->components()[i].get();
        if (comp->destroyQueued() || !comp->awakened()) continue;
        Collider& oc = *other.collider.get();
        if (trigger) {
            switch (phase) {
                case Phase::Enter: World::Guard(comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(oc); }); break;
                case Phase::Stay: World::Guard(comp, "OnTriggerStay", [&] { comp->OnTriggerStay(oc); }); break;
                case Phase::Exit: World::Guard(comp, "OnTriggerExit", [&] { comp->OnTriggerExit(oc); }); break;
            }
        } else {
            switch (phase) {
                case Phase::Enter: World::Guard(comp, "OnCollisionEnter", [&] { comp->OnCollisionEnter(c); }); break;
                case Phase::Stay: World::Guard(comp, "OnCollisionStay", [&] { comp->OnCollisionStay(c); }); break;
                case Phase::Exit: World::Guard(comp, "OnCollisionExit", [&] { comp->OnCollisionExit(c); }); break;
            }
        }
    }
}

void ContactTracker::Forget(const SimObject* sim, const Collider* through, bool deliver) {
    // An exit callback can remove another object and so enter Forget again; each depth uses its
    // own list, leaving the outer loop's list untouched.
    if (size_t(forgetDepth_) >= forgetScratch_.size()) forgetScratch_.emplace_back();
    std::vector<Pair>& ended = forgetScratch_[size_t(forgetDepth_)];
    ended.clear();
    auto touches = [&](const Side& s) { return s.sim == sim && (!through || s.collider.get() == through); };
    size_t w = 0;
    // Compacts live_ in place and keeps its order, which Find relies on. This is finished before
    // any callback runs.
    for (size_t r = 0; r < live_.size(); ++r) {
        if (touches(live_[r].a) || touches(live_[r].b)) {
            if (deliver && live_[r].entered) ended.push_back(live_[r]);
            continue;
        }
        if (w != r) live_[w] = live_[r];
        ++w;
    }
    live_.resize(w);
    if (ended.empty()) return;
    ++forgetDepth_;
    ++scene_.delivering;
    for (const Pair& p : ended) {
        DeliverSide(Phase::Exit, p.trigger, p.a, p.b, {}, {}, {});
        DeliverSide(Phase::Exit, p.trigger, p.b, p.a, {}, {}, {});
    }
    --scene_.delivering;
    --forgetDepth_;
}

}  // namespace plat::phys
