/*
 * Builds small physics worlds for tests and keeps a record of the callbacks physics makes.
 * PhysicsTest creates an object with Make, hangs colliders and a body on it, and runs frames with
 * Steps. A Recorder on the object turns callbacks into log entries that a test counts or looks up
 * afterwards. CubeMesh supplies a closed mesh with a fixed corner and face order, so tests can
 * predict normals and triangle numbers.
 */
#pragma once
// Worlds with a few bodies in them, and a component that records what physics tells it.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace phystest {

using namespace plat;

class Recorder : public Behaviour {
public:
    KORVANE_COMPONENT(Recorder)
    struct Entry {
        std::string what;   // "CollisionEnter", "TriggerExit", ...
        std::string other;  // the other collider's object
        Vector3 relativeVelocity, impulse;
        std::vector<ContactPoint> contacts;
        bool otherHasBody = false;
    };
    std::vector<Entry> log;
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : log) n += e.what == what ? 1 : 0;
        return n;
    }
    // The pointer is into log, so the next recorded callback may move the vector's storage and
    // leave it dangling; use it before running more steps.
    const Entry* First(const std::string& what) const {
        for (auto& e : log) {
            if (e.what == what) return &e;
        }
        return nullptr;
    }
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
    // Trigger callbacks bring just the other collider, so velocity, impulse and contacts stay zero
    // or empty, and otherHasBody is false even when the other object has a body.
    void OnTriggerEnter(Collider& c) override { log.push_back({"TriggerEnter", c.gameObject()->name(), {}, {}, {}, false}); }
    void OnTriggerStay(Collider& c) override { log.push_back({"TriggerStay", c.gameObject()->name(), {}, {}, {}, false}); }
    void OnTriggerExit(Collider& c) override { log.push_back({"TriggerExit", c.gameObject()->name(), {}, {}, {}, false}); }

private:
    void Add(const char* what, const Collision& c) {
        Entry e{what, c.collider->gameObject()->name(), c.relativeVelocity, c.impulse, {}, c.rigidbody != nullptr};
        // Copied into the entry, so the contacts can still be read once the callback has returned.
        e.contacts.assign(c.contacts.begin(), c.contacts.end());
        log.push_back(std::move(e));
    }
};

class PhysicsTest : public test::WorldTest {
protected:
    GameObject* Make(const std::string& name, Vector3 position, const char* layer = "Default") {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(position);
        go->set_layer(LayerMask::NameToLayer(layer));
        return go;
    }
    SphereCollider* Sphere(GameObject* go, float radius) {
        auto* c = go->AddComponent<SphereCollider>();
        c->set_radius(radius);
        return c;
    }
    BoxCollider* Box(GameObject* go, Vector3 size, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider>();
        c->set_size(size);
        c->set_isTrigger(trigger);
        return c;
    }
    // A body in space: no gravity, moving at the given velocity.
    Rigidbody* Body(GameObject* go, Vector3 velocity = {}, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->set_useGravity(false);
        rb->set_isKinematic(kinematic);
        rb->set_velocity(velocity);
        return rb;
    }
    // One physics step per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world().Step(Time::fixedDeltaTime);
    }
};

// A cube of twelve triangles, front faces outward.
inline std::shared_ptr<const CollisionMesh> CubeMesh(float half) {
    std::vector<Vector3> v;
    std::vector<int> t;
    // The order fixes the triangle numbers: face i owns triangles 2i and 2i+1, so the last face,
    // back(), gets 10 and 11.
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(), Vector3::up(), Vector3::down(), Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // e1 must not be parallel to n, or the cross product below would be zero.
        const Vector3 e1 = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        const Vector3 e2 = Vector3::Cross(n, e1);
        const int base = int(v.size());
        // Corners run round the face so that edges 0-1 and 0-2 have a cross product along n. For n
        // = +x they start (1,-1,-1), (1,1,-1), (1,1,1), and (0,2,0) x (0,2,2) = (4,0,0), which
        // points outward. Faces share no corners, so the mesh has 24 vertices.
        for (auto [s, u] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}) v.push_back((n + e2 * float(s) + e1 * float(u)) * half);
        for (int i : {0, 1, 2, 0, 2, 3}) t.push_back(base + i);
    }
    return std::make_shared<CollisionMesh>(std::move(v), std::move(t));
}

}  // namespace phystest
