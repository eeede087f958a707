/*
 * Holds a ship's health and carries a hit from damage to death, offline and across the network.
 * OnDamage asks MayApply whether this peer is the one to apply the hit, lowers the health and
 * sends the result; other peers take it in through ApplyRemoteDamage. Both paths then run
 * DamageEffects and DeathCheck with the health from before the hit, so effects and death follow
 * from crossing a level, not from being below it. DeathCheck raises the death event and removes or
 * hides the ship according to its side.
 */
#include "flight/damage/Health.h"

#include <algorithm>
#include <stdexcept>

#include "core/Config.h"
#include "core/GameEvents.h"
#include "core/MatchRules.h"
#include "core/MultiplayerCalls.h"
#include "core/MyUtils.h"
#include "core/PlayerSaveState.h"
#include "flight/pool/Pool.h"
#include "flight/Bot.h"
#include "flight/damage/AreaDamage.h"
#include "flight/Enemy.h"
#include "flight/EnemyType.h"
#include "flight/damage/PersistDamageEffects.h"
#include "flight/PlayerMovement.h"
#include "flight/PlayerSingleton.h"
#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Rng.h"
#include "platform/net/NetClient.h"
#include "platform/audio/AudioSource.h"
#include "platform/net/NetView.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace plat;

void Health::Register(TypeRegistry& types) {
    plat::Register<Health>(types, [](TypeBuilder<Health>& t) {
        t.Field("fullHealth", &Health::fullHealth);
        t.Field("health", &Health::health);
        t.Field("deathEffect", &Health::deathEffect);
        t.Field("moveDeathEffectTowardsPlayer", &Health::moveDeathEffectTowardsPlayer);
        t.Field("despawnDelay", &Health::despawnDelay);
        t.Field("damageEffects", &Health::damageEffects);
        t.Field("damageEffectPercentages", &Health::damageEffectPercentages);
        t.Field("damageForMajorHapticEffect", &Health::damageForMajorHapticEffect);
        t.Field("hapticEffect", &Health::hapticEffect);
        t.Field("minorHapticEffect", &Health::minorHapticEffect);
        t.Field("lastFFwarningThrottle", &Health::lastFFwarningThrottle);
        t.Field("pickupSound", &Health::pickupSound);
        // These names are also passed as text to Invoke and MultiplayerCalls::Send below, so a
        // rename has to change both places.
        t.Bind("ApplyRemoteDamage", &Health::ApplyRemoteDamage);
        t.Bind("RemoteOnHealthPickedUp", &Health::RemoteOnHealthPickedUp);
        t.Bind("RemovePlayerShip", &Health::RemovePlayerShip);
        t.Bind("HideOtherPlayer", &Health::HideOtherPlayer);
        t.Bind("Kill", &Health::Kill);
    });
}

void Health::Awake() {
    // Must come before the switch: the side decides where the starting health comes from.
    if (Enemy* e = GetComponent<Enemy>()) thisTeam = e->team;
    bot = GetComponent<Bot>();
    view = GetComponent<NetView>();
    switch (thisTeam) {
        case Team::Player:
            // The player's health carries over from the save state, and the difficulty level
            // replaces the registered fullHealth.
            health = PlayerSaveState::current->health;
            fullHealth = Config::GetDifficultyLevel().playerHealth;
            break;
        case Team::Friend:
        case Team::Enemy:
        case Team::Neutral:
        case Team::OtherPlayer:
            health = fullHealth;
            break;
        default:
            // Starting full rather than at whatever the template held, which could be dead.
            Log::ErrorFormat("Health on {0}: unknown side {1}; starting at full health", gameObject()->name(),
                             int(thisTeam));
            health = fullHealth;
            break;
    }
    joinSub =
        NetClient::callbacks().playerEntered.Add([this](const NetPlayer& p) { OnNetPlayerConnected(p); });
}

void Health::OnEnable() {
    if (deathEffect && Pool::Instance) Pool::Instance->RegisterObject(deathEffect, -1);
}

void Health::Start() {
    // Repeated from OnEnable, which skips it when the pool does not exist yet.
    if (deathEffect && Pool::Instance) Pool::Instance->RegisterObject(deathEffect, -1);
    // At start, when the ship's mixer has been made whatever its place among the components.
    haptics = GetComponentInParent<Haptics>();
    // The order damage shows in is looks only: it draws nothing from the world's generator, so
    // it cannot move a seeded fight, and it is the same on every run.
    plat::Rng order(0x9E3779B97F4A7C15ull ^ uint64_t(uint32_t(GetInstanceID())));
    MyUtils::Shuffle(damageEffects, order);
}

void Health::OnDestroy() {
    // The handler added in Awake captures this, so it must not outlive the component.
    joinSub.Reset();
}

// Goes through OnDamage, so the usual checks still decide whether this peer may apply it.
void Health::Kill() {
    OnDamage(fullHealth, Team::Neutral, 0);
}

// Counts damage applied on this peer only, as ApplyRemoteDamage adds nothing to the tally. On a
// tie the lower team index wins, and with no damage the answer is Neutral.
Team Health::MostAppliedDamage() const {
    int best = 0;
    Team t = Team::Neutral;
    for (size_t i = 0; i < damagePerTeam.size(); ++i) {
        if (damagePerTeam[i] > best) {
            best = damagePerTeam[i];
            t = Team(int(i));
        }
    }
    return t;
}

int Health::VictimId() const {
    if (bot) return bot->id;
    return view ? view->ownerActor() : 0;
}

// Picks one peer to apply each hit, so it is not subtracted twice. Shooter 0 is the environment, a
// negative id a bot and a positive one a player's actor number. Without a network, without a view,
// or for an unowned ship that is no bot, the hit applies right here.
bool Health::MayApply(int byNetId) {
    if (NetClient::offlineMode() || !view || (view->ownerActor() == 0 && !bot)) return true;
    const int victim = VictimId();
    const int me = NetClient::localActorNumber();
    const bool master = NetClient::isMasterClient();
    if (bot) {
        // The master answers for the environment and for other bots besides its own shots; a bot's
        // hits on itself are refused.
        if (master) return byNetId == 0 || (byNetId < 0 && byNetId != bot->id) || byNetId == me;
        return byNetId == me;
    }
    // The owner applies environment damage and its own hits to its ship, and bots' hits only when
    // it is also the master.
    if (view->isMine()) return byNetId == 0 || byNetId == me || (byNetId < 0 && master);
    // Another player's ship.
    if (byNetId < 0) return master;
    // A player's shot at another player's ship is applied by the shooter's peer alone. Actor 2
    // hitting actor 3 is applied on 2, and 3 learns of it by message.
    if (byNetId != me) return false;
    const MatchRules* rules = MatchRules::current;
    if (rules && rules->SameTeam(victim, byNetId)) {
        // Limits only the warning event; whether the hit counts is decided by the rules below each
        // time.
        if (Time::time - lastFFwarning > lastFFwarningThrottle) {
            lastFFwarning = float(Time::time);
            GameEvents::Get().friendlyFire.Raise(byNetId, victim);
        }
        return rules->FriendlyFire();
    }
    return true;
}

void Health::OnDamage(int damage, Team byTeam, int byNetId) {
    // A ship that is hidden or has this component disabled takes no damage.
    if (!gameObject()->activeInHierarchy() || !enabled()) return;
    if (byTeam == Team::Friend && thisTeam == Team::Friend) return;
    if (!MayApply(byNetId)) return;
    const int old = health;
    health -= damage;
    if (!NetClient::offlineMode() && view) {
        // Sends the resulting health rather than the damage, so a repeated message cannot subtract
        // twice.
        MultiplayerCalls::Send(view.get(), "ApplyRemoteDamage", {health, byNetId});
    }
    if (thisTeam == Team::Player && PlayerSaveState::persist) PlayerSaveState::current->health = health;
    if (byTeam == Team::Player && thisTeam == Team::Friend) GameEvents::Get().friendDamaged.Raise(GetComponent<Enemy>());
    // Must precede DeathCheck, so that the killing hit counts towards mostDamageBy.
    if (int(byTeam) >= 0 && size_t(byTeam) < damagePerTeam.size()) damagePerTeam[size_t(byTeam)] += damage;
    DamageEffects(float(old) / float(fullHealth), float(health) / float(fullHealth));
    DeathCheck(old, byNetId);
    if (thisTeam == Team::Player && haptics)
        haptics->AddHapticPulse(Haptics::Source::Damage,
                                float(damage) >= damageForMajorHapticEffect ? hapticEffect : minorHapticEffect);
}

void Health::ApplyRemoteDamage(int newHealth, int byNetId) {
    // Checked only when the call arrives as a message for this view. The accepted sender mirrors
    // MayApply: the shooter for a player's hit, the master for a bot's, and for shooter 0 the
    // ship's owner, or the master if the ship is a bot or unowned.
    if (view && view->messageInfo().view == view.get()) {
        const int sender = view->messageInfo().sender;
        const int master = NetClient::masterClientActor();
        bool ok;
        if (byNetId > 0) {
            ok = sender == byNetId;
        } else if (byNetId < 0) {
            ok = sender == master;
        } else {
            const int authority = view->ownerActor() != 0 && !bot ? view->ownerActor() : master;
            ok = sender == authority;
        }
        if (!ok) {
            Log::WarningFormat(
                "Health on {0}: \"ApplyRemoteDamage\" from actor {1} for shooter {2} ignored: that "
                "peer does not apply those hits",
                gameObject()->name(), sender, byNetId);
            return;
        }
    }
    // Health only falls here, so late or repeated messages are dropped: at 40, a message saying 60
    // changes nothing.
    if (newHealth >= health) return;
    const int old = health;
    health = newHealth;
    DamageEffects(float(old) / float(fullHealth), float(health) / float(fullHealth));
    DeathCheck(old, byNetId);
}

void Health::OnHealthPickedUp() {
    if (view && !NetClient::offlineMode()) {
        // Healing needs its own call, because ApplyRemoteDamage ignores a rising value.
        MultiplayerCalls::Send(view.get(), "RemoteOnHealthPickedUp", {});
    } else {
        RemoteOnHealthPickedUp();
    }
}

void Health::RemoteOnHealthPickedUp() {
    if (view && view->messageInfo().view == view.get() &&
        !MultiplayerCalls::SenderMayCall("RemoteOnHealthPickedUp", view->messageInfo(), {}))
        return;
    if (pickupSound && (!view || view->isMine())) pickupSound->Play();
    if (!isAlive() || health >= fullHealth) return;
    // Adds half of full health, capped: with 100 full, 30 becomes 80 and 70 becomes 100.
    health = std::min(fullHealth, health + fullHealth / 2);
    // Kept for the next stage like any other change of the player's health.
    if (thisTeam == Team::Player && PlayerSaveState::persist) PlayerSaveState::current->health = health;
}

void Health::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag("AreaDamage")) {
        if (auto* area = other.GetComponent<AreaDamage>()) area->StartDamaging(this);
    }
}

void Health::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag("AreaDamage")) {
        if (auto* area = other.GetComponent<AreaDamage>()) area->StopDamaging(this);
    }
}

// Tells a newcomer the current health. It goes out as shooter 0, so receivers accept it only from
// the peer that answers for the ship.
void Health::OnNetPlayerConnected(const NetPlayer&) {
    if (view && !NetClient::offlineMode())
        MultiplayerCalls::Send(view.get(), "ApplyRemoteDamage", {health, 0});
}

void Health::DamageEffects(float oldFraction, float newFraction) {
    bool any = false;
    for (float threshold : damageEffectPercentages) {
        // True only for the hit that crosses the threshold. With thresholds 0.66 and 0.33, a drop
        // from 0.8 to 0.3 crosses both and uses two effects; a further drop to 0.2 uses none.
        if (!(oldFraction > threshold && threshold >= newFraction)) continue;
        if (damageEffects.empty()) continue;
        Ref<GameObject> fx = damageEffects.back();
        // Removed once used, so an effect is not picked twice; a null entry still uses up its
        // threshold.
        damageEffects.pop_back();
        if (fx) {
            fx->SetActive(true);
            any = true;
        }
    }
    if (any) {
        if (auto* persist = GetComponentInChildren<PersistDamageEffects>(true)) persist->Persist();
    }
}

void Health::DeathCheck(int old, int byNetId) {
    // Lets a death through once: falling from 20 to -30 passes, while another hit at -30 does not.
    if (!(old > 0 && health <= 0)) return;
    Enemy* enemy = GetComponent<Enemy>();
    if (enemy) enemy->OnKilled();
    Transform* t = transform();
    if (thisTeam != Team::Player && deathEffect && Pool::Instance) {
        GameObject* fx = Pool::Instance->Spawn(deathEffect, t->position(), t->rotation(), true);
        Transform* player = PlayerSingleton::playerTransform.get().get();
        if (fx && moveDeathEffectTowardsPlayer && enemy && player) {
            Vector3 towards = player->position() - t->position();
            // A player at the very same position gives no direction, so the effect then stays
            // where it spawned.
            if (towards.sqrMagnitude() > 0)
                fx->transform()->set_position(fx->transform()->position() +
                                              towards.normalized() * enemy->radius);
        }
    }
    const bool online = !NetClient::offlineMode();
    ShipDeath death;
    death.health = this;
    death.victim = enemy;
    death.type = enemy ? enemy->enemyType : EnemyType::Unknown;
    death.side = thisTeam;
    death.mostDamageBy = MostAppliedDamage();
    death.killer = byNetId;
    death.victimId = VictimId();
    death.isBot = bot.get() != nullptr;
    death.ownedHere = online && view && view->isMine();
    ShipDiedEvent& died = GameEvents::Get().shipDied;
    switch (thisTeam) {
        case Team::Player: {
            if (GameObject* p = PlayerSingleton::player.get().get()) {
                // The pilot is set only if the death sequence really began.
                if (auto* pm = p->GetComponent<PlayerMovement>(); pm && pm->BeginDeathSequence()) death.pilot = pm;
            }
            // The player's ship stays ten times the usual delay: 3 seconds become 30.
            Invoke("RemovePlayerShip", despawnDelay * 10);
            if (death.ownedHere) {
                MyUtils::SetLayerRecursively(gameObject(), Layers::NameToLayer("Ghost"), false);
                if (died.scoring.empty()) Log::Warning("Could not find scoring object to report death to");
            }
            // The mission, then the match's score ("AddKill" to the master), then the death sequence.
            died.Raise(death);
            break;
        }
        case Team::Friend:
        case Team::Enemy:
            died.Raise(death);
            // A wreck that lingers must stop colliding; with no delay there is nothing left to
            // collide.
            if (despawnDelay > 0) {
                if (auto* body = GetComponent<Rigidbody>()) body->set_detectCollisions(false);
            }
            plat::Destroy(gameObject(), despawnDelay);
            break;
        case Team::Neutral:
            died.Raise(death);
            plat::Destroy(gameObject(), despawnDelay);
            break;
        case Team::OtherPlayer:
            MyUtils::SetLayerRecursively(gameObject(), Layers::NameToLayer("Ghost"), false);
            Invoke("HideOtherPlayer", despawnDelay);
            // The master scores a bot's death itself.
            died.Raise(death);
            // Other peers only hide the ship; for a bot the master also destroys the object.
            if (bot && NetClient::isMasterClient()) plat::Destroy(gameObject(), despawnDelay);
            break;
        default:
            // Awake lets an unknown side start at full health, so such a ship gets as far as its
            // death before this throws.
            throw std::logic_error("Health death: side not handled");
    }
}

void Health::HideOtherPlayer() {
    gameObject()->SetActive(false);
}

// In a room, another player's ship is left alone. A networked ship of one's own goes through
// NetClient, any other through the plain destroy.
void Health::RemovePlayerShip() {
    if (!view) {
        plat::Destroy(gameObject());
    } else if (view->isMine() || !NetClient::inRoom()) {
        if (view->networked_) {
            NetClient::Destroy(view.get());
        } else {
            plat::Destroy(gameObject());
        }
    }
}
