#pragma once
// What a collision callback is told about the other object. Valid only during the callback.
#include <span>

#include "platform/physics/ContactPoint.h"
#include "platform/math/Vector3.h"

namespace plat {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class Collision {
public:
    Collider* collider = nullptr;    // the other object's collider that touched
    Rigidbody* rigidbody = nullptr;  // its rigid body, if it has one
    GameObject* gameObject = nullptr;  // the body's object, else the collider's
    Transform* transform = nullptr;
    Vector3 relativeVelocity;  // the other's velocity minus this one's, before the step
    Vector3 impulse;           // total impulse this object received from the contact in the step
    std::span<const ContactPoint> contacts;

    int contactCount() const { return int(contacts.size()); }
    // The contact at index i; an empty contact when i is out of range.
    ContactPoint GetContact(int i) const;
    // Copies up to out.size() contacts; returns how many were copied.
    int GetContacts(std::span<ContactPoint> out) const;
};

}  // namespace plat
