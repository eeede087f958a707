/*
 * Supplies AI tests with their services and with ships assembled component by component, so no
 * template files are needed. The constructor creates the services and runs one frame before the
 * test body starts. Ship and Player run no frame themselves, so a test can still adjust what they
 * return before it calls Frames.
 */
#pragma once
// A world with an AI scheduler and cached random tables, and ships built in code: body, sphere
// collider of radius 3, entity on its side's layer, health, engine and target holder.
#include <string>

#include "ai/AI_RoundRobin.h"
#include "ai/AI_Target.h"
#include "core/CachedRandom.h"
#include "flight/Enemy.h"
#include "flight/drives/Engine.h"
#include "flight/damage/Health.h"
#include "flight/PlayerSingleton.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace aitest {

// Any team without a case of its own lands on the Neutral layer.
inline const char* LayerOf(Team t) {
    switch (t) {
        case Team::Player:
            return "Player";
        case Team::Friend:
            return "Allies";
        case Team::Enemy:
            return "Enemies";
        default:
            return "Neutral";
    }
}

class AiTest : public test::WorldTest {
protected:
    AiTest() {
        plat::GameObject* services = plat::GameObject::Create("Services");
        cached = services->AddComponent<CachedRandom>();
        scheduler = plat::GameObject::Create("AI")->AddComponent<AI_RoundRobin>();
        Frames(1);
    }

    plat::GameObject* Ship(const std::string& name, Team team, plat::Vector3 pos,
                           plat::Quaternion rot = plat::Quaternion::identity()) {
        plat::GameObject* s = plat::GameObject::Create(name);
        s->set_layer(plat::LayerMask::NameToLayer(LayerOf(team)));
        s->transform()->SetPositionAndRotation(pos, rot);
        auto* body = s->AddComponent<plat::Rigidbody>();
        body->set_useGravity(false);
        // Kinematic and without gravity, the body is not moved by physics forces, so a ship stays
        // at pos until code moves it.
        body->set_isKinematic(true);
        s->AddComponent<plat::SphereCollider>()->set_radius(3);
        auto* e = s->AddComponent<Enemy>();
        e->team = team;
        // Matches the collider's radius above; change the two together.
        e->radius = 3;
        e->enemyType = EnemyType::Light;
        s->AddComponent<Health>();
        s->AddComponent<Engine>();
        s->AddComponent<AI_Target>();
        return s;
    }

    // A player's ship that the static accessors find.
    plat::GameObject* Player(plat::Vector3 pos) {
        plat::GameObject* p = Ship("Player", Team::Player, pos);
        // The static references are set by hand, as this ship carries no PlayerSingleton
        // component; calling Player again points them at the newer ship.
        PlayerSingleton::player = plat::Ref<plat::GameObject>(p);
        PlayerSingleton::playerTransform = plat::Ref<plat::Transform>(p->transform());
        return p;
    }

    CachedRandom* cached = nullptr;
    AI_RoundRobin* scheduler = nullptr;
};

}  // namespace aitest
