#pragma once
// A networked pickup that any registered entity collects by flying into its trigger. Only the
// master client decides a pickup: it applies the effect through the collecting ship and removes
// the pickup on every peer; the other peers only log the contact.
#include "platform/engine/Essentials.h"

class Enemy;

class Pickup : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Pickup)

    bool pickedUp = false;

    // Applies the pickup to the collecting entity; false when that entity cannot use it (a ship
    // without the part it restores), and the pickup stays.
    virtual bool OnPickedUp(Enemy& enemy) = 0;

    void OnTriggerEnter(plat::Collider& other) override;
    // Handed out again by the pool: not picked up yet.
    void OnSpawned();

    // Back to the pool when it came from there, else through the networking service when the
    // pickup is networked, else destroyed here.
    static void Remove(plat::GameObject* pickup);
};
