#pragma once
// Hit points of anything that can be destroyed, and the single entry point of damage. OnDamage
// decides whether this peer applies the hit (in a match exactly one peer does), tells the other
// peers the new value, keeps per-side damage totals for kill credit, switches damage effects on
// at thresholds and runs the death once when the health crosses zero.
#include <array>
#include <memory>
#include <vector>

#include "flight/Haptics.h"
#include "flight/Team.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/scene/TemplateRef.h"

namespace plat {
class AudioSource;
class Collider;
class GameObject;
class NetView;
struct NetPlayer;
}  // namespace plat
class Bot;
class Enemy;

class Health : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Health)

    int fullHealth = 100;  // the player's ship takes the difficulty's player health
    int health = 100;      // may go below 0
    Team thisTeam = Team::Enemy;
    plat::TemplateRef deathEffect;  // spawned at death, not for the player's own ship
    bool moveDeathEffectTowardsPlayer = true;
    float despawnDelay = 0.5f;
    // Inactive effects, one switched on per threshold crossed (fractions of full health).
    std::vector<plat::Ref<plat::GameObject>> damageEffects;
    std::vector<float> damageEffectPercentages;
    std::array<int, size_t(Team::COUNT)> damagePerTeam{};
    // The pulses of a heavy and a light hit on the player's ship.
    std::shared_ptr<Haptics::HapticEffectBase> hapticEffect, minorHapticEffect;
    float damageForMajorHapticEffect = 3;
    float lastFFwarning = 0;  // game time of the last friendly-fire report
    float lastFFwarningThrottle = 5;
    plat::Ref<plat::AudioSource> pickupSound;  // played for a health pickup on the owner's peer

    // Shooter ids: 0 the environment, single player or the entity itself; positive a player's
    // actor number; negative a bot.
    void OnDamage(int damage, Team byTeam, int byNetId);
    void Kill();
    bool isAlive() const { return health > 0; }
    bool AtFullHealth() const { return health == fullHealth; }
    // Not clamped: negative after overkill.
    float GetHealthPercentage() const { return float(health) / float(fullHealth); }
    // Locally, with no message and no change to the damage effects.
    void RestoreAllHealth() { health = fullHealth; }
    // The side that dealt the most damage (the first on a tie); Neutral when none was recorded.
    Team MostAppliedDamage() const;

    // Remote call "ApplyRemoteDamage": a lower value from the peer that may apply hits to
    // this entity; anything else is ignored.
    void ApplyRemoteDamage(int newHealth, int byNetId);

    // A health pickup, decided by the master: every peer heals the ship by half its full health.
    void OnHealthPickedUp();
    // Remote call "RemoteOnHealthPickedUp"; only the master's call counts.
    void RemoteOnHealthPickedUp();

    // Entering and leaving a damaging zone (a trigger tagged "AreaDamage").
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool MayApply(int byNetId);
    void DamageEffects(float oldFraction, float newFraction);
    void DeathCheck(int old, int byNetId);
    void OnNetPlayerConnected(const plat::NetPlayer& p);
    void RemovePlayerShip();
    void HideOtherPlayer();
    int VictimId() const;

    plat::Ref<Bot> bot;
    plat::Ref<Haptics> haptics;  // the player ship's vibration mixer
    plat::Ref<plat::NetView> view;
    plat::Subscription joinSub;
};
