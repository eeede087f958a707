#pragma once
// Turns Bullet's contact manifolds into enter, stay and exit callbacks. Private.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/engine/core/Object.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactPoint.h"
#include "platform/physics/detail/SimObjects.h"

namespace plat::phys {

class PhysicsScene;

class ContactTracker {
public:
    explicit ContactTracker(PhysicsScene& scene);

    // After a step: compares the touching pairs with the previous step's and delivers.
    void Update(btDispatcher& dispatcher);
    // An object leaves the simulation: its touching pairs end now (only those through the given
    // collider, when one is given), with exit callbacks when deliver is set.
    void Forget(const SimObject* sim, const Collider* through, bool deliver);
    size_t pairCount() const { return live_.size(); }

private:
    enum class Phase { Enter, Stay, Exit };
    struct Side {
        SimObject* sim = nullptr;
        Ref<Collider> collider;
        Ref<Rigidbody> body;
    };
    struct Pair {
        Side a, b;  // a.sim < b.sim
        bool trigger = false;
        bool entered = false;  // its enter callback was delivered
    };
    struct Event {
        Phase phase;
        Pair pair;
        Vector3 relVelA;  // b's velocity minus a's
        Vector3 impulseA;
        uint32_t first = 0, count = 0;  // a's view of the contacts in contacts_
    };
    struct Gathered {
        SimObject* a;
        SimObject* b;
        const btPersistentManifold* m;
    };

    Pair* Find(const SimObject* a, const SimObject* b);
    void AddGroup(size_t g0, size_t g1, size_t& live);
    void Deliver(const Event& e);
    void DeliverSide(Phase phase, bool trigger, const Side& self, const Side& other, const Vector3& relVel,
                     const Vector3& impulse, std::span<const ContactPoint> contacts);
    static void Call(GameObject* go, Phase phase, bool trigger, const Side& other, const Collision& c);

    PhysicsScene& scene_;
    std::vector<Pair> live_;  // sorted by (a, b)
    std::vector<Pair> next_;
    std::vector<Gathered> gathered_;
    std::vector<Event> events_;
    std::vector<ContactPoint> contacts_;
    std::vector<ContactPoint> flipped_;
    std::deque<std::vector<Pair>> forgetScratch_;  // one per nesting level; a deque keeps them in place
    int forgetDepth_ = 0;
};

}  // namespace plat::phys
