/*
 * Spawns waves and keeps their score, while the animator on the same object decides when a wave
 * begins. BeforeRound calls StartNewRound, which resets the ship and sets remainingEnemies; ship
 * deaths then arrive through OnShipDied and count that number down. Reaching zero fires
 * "Succeeded", the player's death fires "Failed", and WonRound raises currentRound before the next
 * wave.
 */
#include "cockpit/rounds/RoundSystem.h"

#include "cockpit/displays/HudScript.h"
#include "core/GameEvents.h"
#include "core/GameFlow.h"
#include "core/GameSettings.h"
#include "flight/PlayerSingleton.h"
#include "flight/Team.h"
#include "flight/damage/Health.h"
#include "platform/animation/Animator.h"
#include "platform/engine/World.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/engine/Random.h"

using plat::Random;
using plat::Vector3;
using GameType = GameSettings::GameType;

void RoundSystem::Register(plat::TypeRegistry& types) {
    plat::Register<RoundSystem>(types, [](plat::TypeBuilder<RoundSystem>& t) {
        t.Field("hud", &RoundSystem::hud);
        t.Field("enemy", &RoundSystem::enemy);
        t.Field("decoy", &RoundSystem::decoy);
        t.Field("asteroid", &RoundSystem::asteroid);
        t.Bind("ReturnToMenu", &RoundSystem::ReturnToMenu);
    });
}

void RoundSystem::Start() {
    instance.get() = plat::Ref<RoundSystem>(this);
    anim = GetComponent<plat::Animator>();
    player = PlayerSingleton::player.get();
    GameEvents::Get().shipDied.mission.Add(plat::Ref<plat::Object>(this),
                                           [this](const ShipDeath& d) { OnShipDied(d); });
    if (*GameSettings::gameType == GameType::Load) {
        // A loaded game has no ship of its own yet; the waves go on without one.
        if (player) plat::Destroy(player.get());
        // Cleared at once so that StartNewRound has no ship to move or heal.
        player = nullptr;
        // From here on the loaded game counts as Combat; left at Load, StartNewRound would spawn
        // nothing.
        GameSettings::gameType.get() = GameType::Combat;
    }
}

// A death on any other side changes neither the score nor the wave.
void RoundSystem::OnShipDied(const ShipDeath& d) {
    if (d.side == Team::Player)
        OnPlayerKilled(d.health);
    else if (d.side == Team::Enemy)
        OnEnemyKilled(d.health);
}

void RoundSystem::StartNewRound() {
    // Checked: the Load type destroyed the ship at the start.
    if (plat::GameObject* ship = player.get()) {
        ship->transform()->set_position(Vector3{});
        if (Health* h = ship->GetComponent<Health>()) h->RestoreAllHealth();
    }
    switch (*GameSettings::gameType) {
        case GameType::Combat:
            for (int i = 0; i < currentRound; ++i)
                plat::Instantiate(enemy, Random::onUnitSphere() * kEnemyRing, Random::rotationUniform());
            remainingEnemies = currentRound;
            break;
        case GameType::Practice:
            // The rocks are scattered once, and they are not part of remainingEnemies.
            if (currentRound == 1) {
                for (int i = 0; i < kAsteroids; ++i) {
                    Vector3 p = Random::insideUnitSphere() * kAsteroidField;
                    // Moving x alone is enough: (50, 100, 0) becomes (400, 100, 0), about 412 from
                    // the origin.
                    if (p.magnitude() < kAsteroidClear) p.x = kAsteroidMovedX;
                    plat::Instantiate(asteroid, p, Random::rotationUniform());
                }
            }
            for (int i = 0; i < currentRound * kDecoysPerWave; ++i) {
                Vector3 p = Random::insideUnitSphere() * kDecoyField;
                // Pushed out along its own line, so the draw stays inside the sphere.
                const float r = p.magnitude();
                // For example (0, 12, 16) has length 20 and is doubled to (0, 24, 32), length 40.
                // A draw almost at the origin has no usable direction and goes straight ahead
                // instead.
                if (r < kDecoyClear) p = r > 0.001f ? p * (kDecoyClear / r) : Vector3{0, 0, kDecoyClear};
                plat::Instantiate(decoy, p, Random::rotationUniform());
            }
            remainingEnemies = currentRound * kDecoysPerWave;
            break;
        case GameType::Load:
            break;
    }
}

void RoundSystem::OnEnemyKilled(Health*) {
    ++score;
    // Testing for exactly zero fires the trigger once per wave; a further enemy death before the
    // next wave still scores but takes the count below zero.
    if (--remainingEnemies == 0 && anim) anim->SetTrigger("Succeeded");
}

void RoundSystem::OnPlayerKilled(Health*) {
    if (anim) anim->SetTrigger("Failed");
    // Shown right away; LostRound replaces it with the wave and score when its state is entered.
    OverrideHudText("Failed\nReturn to menu to try again");
}

void RoundSystem::ReturnToMenu() {
    // The menu scene is reached through "Intro", as from every other flight scene.
    GameFlow::ReturnToMenu();
}

void RoundSystem::OverrideHudText(const std::string& text) {
    if (HudScript* h = hud.get()) h->OverrideHudText(text);
}

void RoundSystem::CancelHudTextOverride() {
    if (HudScript* h = hud.get()) h->CancelHudTextOverride();
}
