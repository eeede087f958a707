#pragma once
// The wave-round mode: endless waves round the world's origin, driven by the round animator on
// the same object (states BeforeRound, DuringRound, WonRound, LostRound; triggers "Succeeded"
// and "Failed"). In Combat wave n brings n enemies 500 out; in Practice the first wave scatters
// 200 rocks and wave n brings 10 n decoys close in. The text HUD shows the wave messages, the
// enemies left and the score. An enemy-side death counts as a kill, the player ship's as the
// end of the run.
#include <string>

#include "platform/engine/Essentials.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/scene/TemplateRef.h"

namespace plat {
class Animator;
}
class HudScript;
class Health;
struct ShipDeath;

class RoundSystem : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RoundSystem)

    static constexpr float kEnemyRing = 500;       // enemies on this sphere
    static constexpr int kAsteroids = 200;
    static constexpr float kAsteroidField = 1200;  // rocks inside this sphere ...
    static constexpr float kAsteroidClear = 200;   // ... and none nearer the origin: moved out to x 400
    static constexpr float kAsteroidMovedX = 400;
    static constexpr int kDecoysPerWave = 10;
    static constexpr float kDecoyField = 200;      // decoys inside this sphere ...
    // ... and not nearer the origin, where the ship is put, than this: clear of its hull.
    static constexpr float kDecoyClear = 40;

    // The live controller.
    static inline plat::PerWorld<plat::Ref<RoundSystem>> instance{};

    int currentRound = 1;
    int score = 0;             // enemies destroyed over all waves
    int remainingEnemies = 0;  // left in this wave
    plat::Ref<HudScript> hud;
    plat::TemplateRef enemy, decoy, asteroid;
    plat::Ref<plat::Animator> anim;
    plat::Ref<plat::GameObject> player;

    // The ship back to the origin at full health, then the wave of the game type.
    void StartNewRound();
    void OnEnemyKilled(Health* h);
    void OnPlayerKilled(Health* h);
    void ReturnToMenu();
    void OnResetBetweenRounds() { ++currentRound; }
    void OverrideHudText(const std::string& text);
    void CancelHudTextOverride();

    void Start() override;

private:
    void OnShipDied(const ShipDeath& d);
};
