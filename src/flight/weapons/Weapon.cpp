/*
 * Turns a trigger pull into pooled projectiles and keeps the ammunition, firing interval and aim
 * error that govern it. Start settles the saved load, effects and network owner, so team has to be
 * set before it runs. Update recharges and decides ready, which FireOnce tests and clears.
 * FireOnce calls SpawnFrom for each emitter, and in multiplayer SpawnFrom sends RemoteFire with
 * the final values of the shot, so that peers do not work them out again.
 */
#include "flight/weapons/Weapon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/CachedRandom.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/GameMode.h"
#include "core/MyUtils.h"
#include "core/PlayerSaveState.h"
#include "flight/DeactivateAfterDelay.h"
#include "flight/pool/Pool.h"
#include "flight/drives/Engine.h"
#include "flight/damage/Health.h"
#include "flight/projectiles/Projectile.h"
#include "flight/weapons/WeaponFields.h"
#include "flight/weapons/WeaponSystem.h"
#include "flight/Bot.h"
#include "core/MultiplayerCalls.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/Random.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"
#include "platform/physics/Rigidbody.h"

using namespace plat;

void Weapon::Register(TypeRegistry& types) {
    plat::Register<Weapon>(types, [](TypeBuilder<Weapon>& t) { WeaponFields(t); });
}

bool Weapon::IsAllowed(const std::vector<Type>* allowedWeapons, Type t) {
    // A null list means no restriction, while an empty list allows nothing.
    return !allowedWeapons ||
           std::find(allowedWeapons->begin(), allowedWeapons->end(), t) != allowedWeapons->end();
}

std::string Weapon::AmmoAsString() const {
    return ammo == INFINITE_AMMO ? "Infinite" : std::to_string(ammo);
}

std::string Weapon::GetAmmoReadout() const {
    // Tested first because Update also clears ready at 0 rounds, which would otherwise read as
    // "Reloading".
    if (ammo == 0) return "Empty";
    if (!ready) return "Reloading";
    return ammo == INFINITE_AMMO ? "\u221e" : std::to_string(ammo);
}

int Weapon::ProjectileLayer(Team t, bool isBot) {
    if (isBot) return Layers::NameToLayer("AllyProjectiles");
    switch (t) {
        case Team::Player:
            return Layers::NameToLayer("PlayerProjectiles");
        case Team::Friend:
            return Layers::NameToLayer("AllyProjectiles");
        case Team::Enemy:
        case Team::OtherPlayer:
            return Layers::NameToLayer("EnemyProjectiles");
        default:
            return -1;
    }
}

bool Weapon::HasBot() const {
    return bool(bot);
}

void Weapon::Awake() {
    // The time needed to cover the range: 200 units at speed 50 gives 4 s. Ship speed added later
    // in SpawnFrom does not change it.
    if (autoDespawnProjectile) projectileLifetime = projectileRange / projectileSpeed;
}

void Weapon::Start() {
    // Seconds between shots: a fireRate of 4 gives 0.25.
    fireDelay = 1 / fireRate;
    owner = transform()->root()->gameObject()->GetComponent<Health>();
    inaccuracy = baseInaccuracy;
    if (inaccuracyEffectObject)
        inaccuracyBaseLocalPosition = inaccuracyEffectObject->transform()->localPosition();
    if (!audioSource) audioSource = GetComponentInChildren<AudioSource>();
    if (Pool::Instance && projectile)
        Pool::Instance->ProjectilePool().RegisterObject(projectile, precreateInPool);

    if (team == Team::Player) {
        // Difficulty changes the secondary load but leaves at least one round: 2 with a delta of
        // -3 gives 1. It has to come before ammo is filled from maxAmmo.
        if (!primary) maxAmmo = std::max(1, maxAmmo + Config::GetDifficultyLevel().secondaryAmmoDelta);
        const int saved =
            primary ? PlayerSaveState::current->primaryAmmo : PlayerSaveState::current->secondaryAmmo;
        if (saved == NO_SAVE_AMMO_QTY) {
            ammo = maxAmmo;
        } else {
            ammo = saved;
            // Hides the models of rounds already spent: a maxAmmo of 6 with 4 saved hides the
            // first two, the same order in which FireOnce hides them.
            int hide = maxAmmo - ammo;
            for (auto& m : visibleAmmo) {
                if (hide <= 0) break;
                if (m) m->SetActive(false);
                --hide;
            }
        }
    }

    const int quality = Config::effectQuality;
    // Quality 0 drops every flash, quality 1 those of enemy weapons. The cleared reference makes
    // ShowMuzzleFlash return early.
    if (muzzleFlash && (quality == 0 || (quality == 1 && team == Team::Enemy))) {
        plat::Destroy(muzzleFlash.get());
        muzzleFlash = {};
    }

    engine = GetComponentInParent<Engine>();
    bot = GetComponentInParent<Bot>();
    haptics = GetComponentInParent<Haptics>();
    // Offline, wsNetView stays empty, so SpawnFrom sends nothing and AddOneMissile applies the
    // pickup locally.
    if (auto* ws = GetComponentInParent<WeaponSystem>(); ws && !NetClient::offlineMode()) {
        wsNetView = ws->GetComponent<NetView>();
        if (wsNetView) netId = bot ? bot->id : wsNetView->ownerActor();
    }
}

void Weapon::Update() {
    const float dt = Time::deltaTime;
    if (rechargeRate != 0 && ammo < maxAmmo) {
        // The fraction may be negative, because the count rounds to nearest: an x of 3.6 becomes 4
        // rounds and -0.4, which still adds up to 3.6 next frame.
        const float x = ammoFraction + float(ammo) + rechargeRate * dt;
        ammo = int(std::nearbyint(x));  // halves to even
        // Dropped at full load, so that recharging after the next shot starts from a whole round.
        ammoFraction = ammo == maxAmmo ? 0 : x - float(ammo);
    }
    // After a shot at 10 s with a fireDelay of 0.25, the gun is ready in the first update past
    // 10.25 s. Infinite ammunition is -1 and so passes the first test.
    ready = ammo != 0 && Time::time > lastFireTime + double(fireDelay);
    if (team == Team::Player && inaccuracy > baseInaccuracy && inaccuracyPerSecond < 0) {
        inaccuracy = std::max(baseInaccuracy, inaccuracy + inaccuracyPerSecond * dt);
        MoveModel();
    }
}

void Weapon::MoveModel() {
    if (!inaccuracyEffectObject) return;
    // Offset from the recorded rest position, so repeated calls do not add up: none at
    // baseInaccuracy, the full movement at maxInaccuracy.
    inaccuracyEffectObject->transform()->set_localPosition(
        inaccuracyBaseLocalPosition +
        inaccuracymodelMovement * MyUtils::MapInterval(inaccuracy, baseInaccuracy, maxInaccuracy, 0, 1));
}

void Weapon::Fire(bool aTriggerHaptics) {
    FireOnce(aTriggerHaptics);
}

void Weapon::FireOnce(bool aTriggerHaptics) {
    // Checked before anything is spent, so a refused shot leaves no round or projectile behind.
    const int layer = ProjectileLayer(team, HasBot());
    if (layer < 0) throw std::logic_error("Weapon.Fire: a weapon of this side has no projectile layer");
    if (!ready) {
        if (audioSource) {
            // An empty gun also arrives here, since Update clears ready at 0 rounds; the count
            // picks which sound plays.
            const auto& clip = ammo == 0 ? outOfAmmoSound : notReadySound;
            if (clip) {
                // Each shot leaves a random pitch on this source, so it is reset before the
                // refusal sound.
                audioSource->pitch = 1;
                audioSource->PlayOneShot(clip);
            }
        }
        return;
    }
    lastFireTime = Time::time;
    ready = false;
    // Infinite ammunition is negative, so it is neither counted down nor written to the save
    // state.
    if (ammo > 0) {
        --ammo;
        if (team == Team::Player && PlayerSaveState::persist) {
            (primary ? PlayerSaveState::current->primaryAmmo : PlayerSaveState::current->secondaryAmmo) =
                ammo;
        }
        if (ammo == 0) {
            GameEvents::Get().outOfAmmo.Raise(this);
        }
    }
    // Done before the emitters spawn, so a shot already carries the error it adds itself.
    if (team == Team::Player && inaccuracyPerShot > 0) {
        inaccuracy = std::min(maxInaccuracy, inaccuracy + inaccuracyPerShot);
        MoveModel();
    }
    for (auto& emitter : projectileEmitters) {
        if (emitter) SpawnFrom(emitter.get(), layer);
    }
    if (audioSource) {
        audioSource->pitch = Random::Range(0.9f, 1.1f);
        audioSource->Play();
    }
    if (aTriggerHaptics && haptics)
        haptics->AddHapticPulse(primary ? Haptics::Source::PrimaryWeapon : Haptics::Source::SecondaryWeapon,
                                hapticEffect);
    // Each call hides the first model still active and then stops; empty entries are skipped.
    for (auto& m : visibleAmmo) {
        if (m && m->activeSelf()) {
            m->SetActive(false);
            break;
        }
    }
}

void Weapon::SpawnFrom(GameObject* emitter, int layer) {
    if (!Pool::Instance || !projectile) return;
    Transform* e = emitter->transform();
    Projectile* p = Pool::Instance->ProjectilePool().Spawn(projectile, e->position(), e->rotation(), false);
    if (!p) return;
    p->LinkToWeapon(*this);
    Transform* pt = p->transform();
    if (inaccuracy > 0 && CachedRandom::instance) {
        // The random point becomes a turn in degrees about the projectile's own x and y axes, with
        // no roll.
        const Vector2 c = CachedRandom::instance->circles.GetNext() * inaccuracy;
        pt->Rotate(Vector3{c.x, c.y, 0}, Transform::Space::Self);
    }
    p->gameObject()->set_layer(layer);
    p->speed = projectileSpeed;
    // Reset because a pooled projectile may still hold the velocity of an earlier shot; secondary
    // shots keep this zero.
    p->velocity = Vector3::zero();
    // Primary shots take on the ship's motion: a projectileSpeed of 100 on a ship moving at 30
    // gives a speed of 130, with the ship's own velocity stored separately.
    if (primary && engine) {
        p->speed += engine->speed;
        auto* body = engine->GetComponent<Rigidbody>();
        p->velocity = body ? body->velocity() : engine->transform()->forward() * engine->speed;
    }
    p->velocityMagnitude = p->velocity.magnitude();
    // Runs after the link, layer, speed and velocity are set, so anything it reads from them
    // belongs to this shot. RemoteFire keeps the same order.
    p->OnSpawned();
    if (autoDespawnProjectile)
        Pool::Instance->ProjectilePool().Recycle(Ref<Projectile>(p), projectileLifetime);
    ShowMuzzleFlash();
    if (GameMode::inMultiplayer && wsNetView) {
        // -1 tells the peers that this shot has no shared view id. A failed allocation (0) or a
        // refused claim falls back to it, and the shot is still sent.
        int id = -1;
        NetView* pv = p->GetComponent<NetView>();
        if (p->NeedsNetworkSync() && pv) {
            id = NetClient::AllocateViewId();
            if (id == 0 || !NetClient::ClaimViewId(pv, id, NetClient::localActorNumber())) id = -1;
        } else if (pv) {
            NetClient::ReleaseViewId(pv);
        }
        // Sent after the aim error is applied, so peers get the rotation actually fired. The
        // values after primary follow the order of RemoteFire's parameters.
        MultiplayerCalls::Send(
            wsNetView.get(), "RemoteFire",
            {primary, pt->position(), pt->rotation(), pt->localScale(), p->speed, p->velocity, id});
    }
}

void Weapon::RemoteFire(const Vector3& position, const Quaternion& rotation, const Vector3&, float aSpeed,
                        const Vector3& aVelocity, int netViewId) {
    const int layer = ProjectileLayer(team, HasBot());
    // Where FireOnce throws for a side without a layer, a replayed shot is silently dropped.
    if (layer < 0 || !Pool::Instance || !projectile) return;
    Projectile* p = Pool::Instance->ProjectilePool().Spawn(projectile, position, rotation, false);
    if (!p) return;
    p->LinkToWeapon(*this);
    p->gameObject()->set_layer(layer);
    p->speed = aSpeed;
    p->velocity = aVelocity;
    p->velocityMagnitude = aVelocity.magnitude();
    p->OnSpawned();
    if (p->NeedsNetworkSync()) {
        if (NetView* pv = p->GetComponent<NetView>()) {
            // The id was claimed under the firing peer's actor number, so this copy claims it for
            // that same actor, not for the local one.
            const int shooter = wsNetView ? wsNetView->ownerActor() : 0;
            if (netViewId == -1 || !NetClient::ClaimViewId(pv, netViewId, shooter))
                NetClient::ReleaseViewId(pv);
        }
    }
    if (autoDespawnProjectile)
        Pool::Instance->ProjectilePool().Recycle(Ref<Projectile>(p), projectileLifetime);
    ShowMuzzleFlash();
}

void Weapon::AddOneMissile() {
    // RemoteAddOneMissile serves both as the local path and as the remote call, so the rounds are
    // added in one place.
    if (!wsNetView || wsNetView->isMine()) {
        RemoteAddOneMissile();
    } else {
        MultiplayerCalls::SendTo(wsNetView.get(), "RemoteAddOneMissile", wsNetView->ownerActor(), {});
    }
}

void Weapon::RemoteAddOneMissile() {
    if (ammo == INFINITE_AMMO) return;
    // Capped at a full load: 5 of 6 rounds plus a pickup of 2 gives 6.
    ammo = std::min(maxAmmo, ammo + ammoPerPickup);
    for (auto& m : visibleAmmo) {
        if (m && !m->activeSelf()) {
            m->SetActive(true);
            break;
        }
    }
}

void Weapon::ShowMuzzleFlash() {
    plat::GameObject* flash = muzzleFlash.get();
    if (!flash) return;
    if (auto* held = flash->GetComponent<DeactivateAfterDelay>()) {
        held->Refresh();
        return;
    }
    // Switched off first because activating an object that is already active would not restart its
    // effect.
    flash->SetActive(false);
    flash->SetActive(true);
}
